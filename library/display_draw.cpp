// Drawing straight into the back buffer: fills, the grey filter, horizontal
// lines and rectangles in the selected Brush, and selecting the Brush.
#include <algorithm>
#include <cstring>

#include "library/blit_rows.h"
#include "library/display.h"
#include "library/frame_recording.h"
#include "library/pixel_format.h"

namespace {

uint16_t* LogicalPixel(const Display* d, int32_t x, int32_t y) {
  return reinterpret_cast<uint16_t*>(d->origin + static_cast<ptrdiff_t>(x) * d->logicalXStep +
                                     static_cast<ptrdiff_t>(y) * d->logicalYStep);
}

// n pixels from p one way (step 1) or the other (-1, p the highest address) along memory:
// the colour, or its blend at the opacity, by the blitters' fill loops.
void PaintRun(const Display* d, uint16_t* p, ptrdiff_t step, size_t n, uint16_t colour, uint8_t opacity) {
  const PixelFormatConstants f{d->formatShift, d->spreadMask};
  if (step == 1 || step == -1) {
    uint16_t* lowest = step == 1 ? p : p - ptrdiff_t(n - 1);
    opacity >= 32 ? FillRow(lowest, n, colour) : BlendFillRow(lowest, n, colour, opacity, f);
    return;
  }
  opacity >= 32 ? FillStrided(p, step, n, colour) : BlendFillStrided(p, step, n, colour, opacity, f);
}

// The pixels x1 .. x2 - 1 of logical row y.
void PaintRow(const Display* d, int32_t x1, int32_t x2, int32_t y, uint16_t colour, uint8_t opacity) {
  PaintRun(d, LogicalPixel(d, x1, y), d->logicalXStep / 2, static_cast<size_t>(x2 - x1), colour, opacity);
}

// The rectangle x1 <= x < x2, y1 <= y < y2, along the physical rows: logical rows on an
// upright or half-turned screen, logical columns on one turned a quarter. The blended rows
// go to the fill loop in one call, so that the colour's products are worked out once.
void PaintRectangle(const Display* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour,
                    uint8_t opacity) {
  const ptrdiff_t xs = d->logicalXStep / 2, ys = d->logicalYStep / 2;
  const bool columns = ys == 1 || ys == -1;
  if (!columns && xs != 1 && xs != -1) {
    for (int32_t y = y1; y < y2; ++y) PaintRow(d, x1, x2, y, colour, opacity);
    return;
  }
  // Each physical row's run starts at its lowest address: the far end of a backward one.
  const size_t runs = size_t(columns ? x2 - x1 : y2 - y1), n = size_t(columns ? y2 - y1 : x2 - x1);
  const ptrdiff_t along = columns ? ys : xs, across = columns ? xs : ys;
  uint16_t* first = LogicalPixel(d, x1, y1) - (along == 1 ? 0 : ptrdiff_t(n - 1));
  if (opacity >= 32) {
    for (size_t r = 0; r < runs; ++r) FillRow(first + ptrdiff_t(r) * across, n, colour);
    return;
  }
  BlendFillRect({runs, across, 0}, first, n, colour, opacity, {d->formatShift, d->spreadMask});
}

}  // namespace

bool FillBackBuffer(Display* d, uint8_t value) {
  NoteDisplayWrite(d);
  if (d->backBuffer) std::memset(d->backBuffer, value, d->backBufferBytes);
  return true;
}

void GreyBackBuffer(Display* d) {
  if (!d->backBuffer) return;
  NoteDisplayWrite(d);
  const uint32_t redShift = d->redShift, greenShift = d->formatShift - 10u, greenMask = d->greenMask;
  for (uint32_t i = 0; i < d->pixelCount; ++i) {
    uint32_t p = d->backBuffer[i];
    uint32_t blue = p & 31, green = (p & greenMask) >> greenShift, red = p >> redShift;
    uint32_t v = (red + green + blue) / 3;
    d->backBuffer[i] = static_cast<uint16_t>((v << redShift) | (v << greenShift) | v);
  }
}

bool DrawHorizontalLine(Display* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour, uint8_t opacity) {
  if (!d->backBuffer || y1 != y2 || x1 < 0 || y1 < 0 || y1 >= d->logicalHeight) return true;
  if (x1 > x2) std::swap(x1, x2);
  x1 = std::max(x1, 0);
  x2 = std::min(x2, d->logicalWidth);
  if (x1 >= x2) return true;
  if (FrameRecording* r = ActiveRecording(d)) return RecordLine(r, x1, y1, x2, colour, opacity);
  ++d->drawSerial;
  PaintRow(d, x1, x2, y1, colour, opacity);
  return true;
}

bool FillRectangle(Display* d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t opacity) {
  if (!d->backBuffer || !d->brushSlot || d->brushSlot->kind != KIND_BRUSH) return true;
  const uint16_t colour = reinterpret_cast<const Brush*>(d->brushSlot)->colour;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, d->logicalWidth);
  y2 = std::min(y2, d->logicalHeight);
  if (x1 >= x2 || y1 >= y2) return true;
  if (FrameRecording* r = ActiveRecording(d)) return RecordFill(r, x1, y1, x2, y2, colour, opacity);
  ++d->drawSerial;
  PaintRectangle(d, x1, y1, x2, y2, colour, opacity);
  return true;
}

DrawObject* SelectDrawObject(Display* d, DrawObject* object) {
  if (!object) {
    d->lastError = ERR_NULL_OBJECT;
    return nullptr;
  }
  if (object->kind != KIND_BRUSH) return nullptr;
  DrawObject* previous = d->brushSlot;
  d->brushSlot = object;
  return previous;
}
