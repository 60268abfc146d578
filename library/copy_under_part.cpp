// CopyToBackBufferUnderParts: the back buffer's background and bands blended over it (the
// curtains over the wallpaper) in one pass.
#include <algorithm>
#include <cstring>

#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"

namespace {

constexpr size_t kMaxBands = 4;

// The surface fills the back buffer at brightness 32 and logical rows are the back buffer's
// own rows: the one-pass case.
bool CopiesInOnePass(const Surface* surface, const Display* d, uint8_t brightness) {
  if (!d->backBuffer || ClampWeight(brightness) != 32 || !BlitReadable(surface)) return false;
  if (uint64_t(surface->width) * uint64_t(surface->height) < d->pixelCount) return false;
  return !d->axesSwapped && d->origin == reinterpret_cast<uint8_t*>(d->backBuffer) && d->logicalXStep == 2 &&
         int64_t{d->logicalYStep} == 2 * int64_t{d->logicalWidth} &&
         uint64_t(d->logicalWidth) * uint64_t(d->logicalHeight) == d->pixelCount;
}

struct PlannedBand {
  const Surface* part;
  PartArea area;
};

// The bands that draw, top down, when their rows do not meet (then their order does not
// matter); false when some cannot be drawn in the one pass.
bool PlanBands(const Display* d, const BackgroundBand* bands, size_t count, PlannedBand* planned, size_t* drawn) {
  if (count > kMaxBands) return false;
  *drawn = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!BlitReadable(bands[i].part)) return false;
    PartArea area;
    if (PlanBlitPart(bands[i].part, d, bands[i].x, bands[i].y, bands[i].width, 0, BLEND_ALL, bands[i].opacity, &area))
      planned[(*drawn)++] = PlannedBand{bands[i].part, area};
  }
  // The sort's bound is written out: at most kMaxBands bands, whatever the compiler can
  // prove of *drawn (GCC otherwise follows std::sort into a 16-element step past the array).
  std::sort(planned, planned + std::min(*drawn, kMaxBands),
            [](const PlannedBand& a, const PlannedBand& b) { return a.area.dy < b.area.dy; });
  for (size_t i = 1; i < *drawn; ++i)
    if (planned[i - 1].area.dy + planned[i - 1].area.h > planned[i].area.dy) return false;
  return true;
}

}  // namespace

bool CopyToBackBufferUnderParts(const Surface* surface, Display* display, uint8_t brightness,
                                const BackgroundBand* bands, size_t count) {
  PlannedBand planned[kMaxBands];
  size_t drawn = 0;
  if (!CopiesInOnePass(surface, display, brightness) || !PlanBands(display, bands, count, planned, &drawn)) {
    const bool copied = CopyToBackBuffer(surface, display, brightness);
    for (size_t i = 0; i < count; ++i)
      BlitSurfacePart(bands[i].part, display, bands[i].x, bands[i].y, bands[i].width, 0, BLEND_ALL, bands[i].opacity);
    return copied;
  }
  const size_t rowPixels = size_t(display->logicalWidth);
  uint16_t* d = display->backBuffer;
  const uint16_t* s = surface->pixels;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};
  size_t copied = 0;  // pixels done from the top
  for (size_t b = 0; b < drawn; ++b) {
    const PartArea& area = planned[b].area;
    const size_t top = size_t(area.dy) * rowPixels;
    std::memcpy(d + copied, s + copied, (top - copied) * 2);
    const size_t left = size_t(area.dx), width = size_t(area.w), right = rowPixels - left - width;
    for (int64_t k = 0; k < area.h; ++k) {
      const size_t row = top + size_t(k) * rowPixels;
      const uint16_t c = planned[b].part->pixels[area.first + k];
      // Bands mostly span the screen: no calls for the empty sides.
      if (left) std::memcpy(d + row, s + row, left * 2);
      if (area.weight == 32)
        FillRow(d + row + left, width, c);
      else
        BlendFillFromRow(d + row + left, s + row + left, width, c, area.weight, f);
      if (right) std::memcpy(d + row + left + width, s + row + left + width, right * 2);
    }
    copied = top + size_t(area.h) * rowPixels;
  }
  std::memcpy(d + copied, s + copied, (display->pixelCount - copied) * 2);
  return true;
}
