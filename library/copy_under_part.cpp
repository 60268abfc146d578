// CopyToBackBufferUnderParts: the back buffer's background and bands blended over it (the
// curtains over the wallpaper) in one pass, on an upright screen and on one turned any way.
#include <algorithm>
#include <cstring>

#include "base/pixels/pixel_tiles.h"
#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"
#include "library/frame_recording.h"

namespace {

constexpr size_t kMaxBands = 4;
// The longest band run along a physical row that a turned screen's one pass takes.
constexpr size_t kMaxRun = 4096;

// How the logical view lies on the back buffer's packed physical rows: `rowPixels` pixels a
// row, `rows` rows, and the turn (0, 90, 180 or 270 degrees) that maps logical (x, y) to
// physical (column, row).
struct PhysicalView {
  size_t rowPixels, rows;
  int degrees;
};

// The surface fills the back buffer at brightness 32, whose pixels are packed rows, and the
// logical view is one of the four turns of them: the one-pass case.
bool CopiesInOnePass(const Surface* surface, const Display* d, uint8_t brightness, PhysicalView* view) {
  if (!d->backBuffer || !d->origin || ClampWeight(brightness) != 32 || !BlitReadable(surface)) return false;
  if (uint64_t(surface->width) * uint64_t(surface->height) < d->pixelCount) return false;
  if (d->xStep != 2 || d->yStep <= 0 || d->yStep % 2 != 0) return false;
  const int64_t p = d->yStep / 2;
  if (p == 0 || d->pixelCount % p != 0) return false;
  const int64_t h = d->pixelCount / p;
  if (uint64_t(d->logicalWidth) * uint64_t(d->logicalHeight) != d->pixelCount) return false;
  const int64_t origin = (d->origin - reinterpret_cast<const uint8_t*>(d->backBuffer)) / 2;
  const int64_t lx = d->logicalXStep / 2, ly = d->logicalYStep / 2;
  view->rowPixels = size_t(p);
  view->rows = size_t(h);
  if (lx == 1 && ly == p && origin == 0 && d->logicalWidth == p)
    view->degrees = 0;
  else if (lx == -1 && ly == -p && origin == h * p - 1 && d->logicalWidth == p)
    view->degrees = 180;
  else if (lx == -p && ly == 1 && origin == (h - 1) * p && d->logicalWidth == h)
    view->degrees = 90;
  else if (lx == p && ly == -1 && origin == p - 1 && d->logicalWidth == h)
    view->degrees = 270;
  else
    return false;
  return true;
}

// A band as it lies on the physical rows: rows [row0, row1), columns [column0, column1).
// Upright and at 180 degrees each physical row of it takes one colour; turned a quarter each
// row takes the same run of colours along its columns, in the columns' order.
struct PlannedBand {
  PartArea area;
  const uint16_t* colours;  // the part's colour of logical row dy + k at colours[k]
  size_t row0, row1, column0, column1;
  ptrdiff_t colourBase;  // upright and 180: physical row r takes colours[colourBase + r * colourStep]
  ptrdiff_t colourStep;
  const uint16_t* run;  // turned: the colour of column column0 + t at run[t]
};

// The reversed colour runs of the bands on a screen turned by 270 degrees.
thread_local uint16_t ReversedRuns[kMaxBands][kMaxRun];

// The few bands in order (an insertion sort: at most kMaxBands of them).
template <typename Less>
void SortBands(PlannedBand* bands, size_t n, Less less) {
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && less(bands[j], bands[j - 1]); --j) std::swap(bands[j], bands[j - 1]);
}

// The bands that draw, top down, when their rows do not meet (then their order does not
// matter); false when some cannot be drawn in the one pass.
bool PlanBands(const Display* d, const PhysicalView& view, const BackgroundBand* bands, size_t count,
               PlannedBand* planned, size_t* drawn) {
  if (count > kMaxBands) return false;
  *drawn = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!BlitReadable(bands[i].part)) return false;
    PartArea area;
    if (!PlanBlitPart(bands[i].part, d, bands[i].x, bands[i].y, bands[i].width, 0, BLEND_ALL, bands[i].opacity, &area))
      continue;
    PlannedBand& b = planned[(*drawn)++];
    b.area = area;
    b.colours = bands[i].part->pixels + area.first;
  }
  SortBands(planned, *drawn, [](const PlannedBand& a, const PlannedBand& b) { return a.area.dy < b.area.dy; });
  for (size_t i = 1; i < *drawn; ++i)
    if (planned[i - 1].area.dy + planned[i - 1].area.h > planned[i].area.dy) return false;
  const size_t p = view.rowPixels, h = view.rows;
  for (size_t i = 0; i < *drawn; ++i) {
    PlannedBand& b = planned[i];
    const size_t dx = size_t(b.area.dx), dy = size_t(b.area.dy), w = size_t(b.area.w), n = size_t(b.area.h);
    switch (view.degrees) {
      case 0:
        b.row0 = dy, b.column0 = dx;
        b.colourBase = -ptrdiff_t(dy), b.colourStep = 1;
        break;
      case 180:  // logical (x, y) at physical (p - 1 - x, h - 1 - y)
        b.row0 = h - dy - n, b.column0 = p - dx - w;
        b.colourBase = ptrdiff_t(h - 1 - dy), b.colourStep = -1;
        break;
      case 90:  // logical (x, y) at physical (y, h - 1 - x)
        b.row0 = h - dx - w, b.column0 = dy;
        b.run = b.colours;
        break;
      default:  // 270: logical (x, y) at physical (p - 1 - y, x)
        if (n > kMaxRun) return false;
        b.row0 = dx, b.column0 = p - dy - n;
        base::ReversePixels(ReversedRuns[i], b.colours, n);
        b.run = ReversedRuns[i];
        break;
    }
    const bool turned = view.degrees == 90 || view.degrees == 270;
    b.row1 = b.row0 + (turned ? w : n);
    b.column1 = b.column0 + (turned ? n : w);
  }
  return true;
}

// Upright and at 180 degrees: the bands take whole stretches of physical rows, one colour a
// row, blended on their way from the surface; the rows between them are copied in blocks.
void CopyRowBands(const Surface* surface, Display* display, const PhysicalView& view, PlannedBand* planned,
                  size_t drawn) {
  SortBands(planned, drawn, [](const PlannedBand& a, const PlannedBand& b) { return a.row0 < b.row0; });
  const size_t rowPixels = view.rowPixels;
  uint16_t* d = display->backBuffer;
  const uint16_t* s = surface->pixels;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};
  size_t copied = 0;  // pixels done from the top
  for (size_t b = 0; b < drawn; ++b) {
    const PlannedBand& band = planned[b];
    const size_t top = band.row0 * rowPixels;
    std::memcpy(d + copied, s + copied, (top - copied) * 2);
    const size_t left = band.column0, width = band.column1 - band.column0, right = rowPixels - band.column1;
    for (size_t r = band.row0; r < band.row1; ++r) {
      const size_t row = r * rowPixels;
      const uint16_t c = band.colours[band.colourBase + ptrdiff_t(r) * band.colourStep];
      // Bands mostly span the screen: no calls for the empty sides.
      if (left) std::memcpy(d + row, s + row, left * 2);
      if (band.area.weight == 32)
        FillRow(d + row + left, width, c);
      else
        BlendFillFromRow(d + row + left, s + row + left, width, c, band.area.weight, f);
      if (right) std::memcpy(d + row + left + width, s + row + left + width, right * 2);
    }
    copied = band.row1 * rowPixels;
  }
  std::memcpy(d + copied, s + copied, (display->pixelCount - copied) * 2);
}

// Turned a quarter: every band crosses the physical rows of its logical columns, at columns
// of its own (the bands' logical rows do not meet), with its colours running along them. The
// rows go down in strips of kStripRows: the stretches of each row between the bands copied
// from the surface, then each band's rectangle in the strip blended on its way from it by one
// call, which works out the products of its run of colours once for the strip's rows. Every
// pixel is written once, and each strip is done while its rows are in the first-level cache.
constexpr size_t kStripRows = 16;

void CopyColumnBands(const Surface* surface, Display* display, const PhysicalView& view, PlannedBand* planned,
                     size_t drawn) {
  SortBands(planned, drawn, [](const PlannedBand& a, const PlannedBand& b) { return a.column0 < b.column0; });
  const size_t rowPixels = view.rowPixels;
  uint16_t* back = display->backBuffer;
  const uint16_t* wallpaper = surface->pixels;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};
  for (size_t top = 0; top < view.rows; top += kStripRows) {
    const size_t bottom = std::min(view.rows, top + kStripRows);
    for (size_t r = top; r < bottom; ++r) {
      uint16_t* d = back + r * rowPixels;
      const uint16_t* s = wallpaper + r * rowPixels;
      size_t done = 0;  // pixels of the row done from its start
      for (size_t b = 0; b < drawn; ++b) {
        const PlannedBand& band = planned[b];
        if (r < band.row0 || r >= band.row1) continue;
        std::memcpy(d + done, s + done, (band.column0 - done) * 2);
        done = band.column1;
      }
      std::memcpy(d + done, s + done, (rowPixels - done) * 2);
    }
    for (size_t b = 0; b < drawn; ++b) {
      const PlannedBand& band = planned[b];
      const size_t first = std::max(top, band.row0), last = std::min(bottom, band.row1);
      if (first >= last) continue;
      const size_t at = first * rowPixels + band.column0, n = band.column1 - band.column0;
      const RectSteps rows{last - first, ptrdiff_t(rowPixels), 0};
      if (band.area.weight == 32)
        for (size_t r = 0; r < rows.rows; ++r) CopyRow(back + at + r * rowPixels, band.run, n);
      else
        BlendRunFromRect(rows, back + at, wallpaper + at, band.run, n, band.area.weight, f);
    }
  }
}

}  // namespace

bool CopyToBackBufferUnderParts(const Surface* surface, Display* display, uint8_t brightness,
                                const BackgroundBand* bands, size_t count) {
  if (FrameRecording* r = ActiveRecording(display)) {
    if (RecordCopy(r, surface, brightness, bands, count)) return true;
    NoteDisplayWrite(display);
  }
  ++display->drawSerial;
  PlannedBand planned[kMaxBands];
  size_t drawn = 0;
  PhysicalView view;
  if (!CopiesInOnePass(surface, display, brightness, &view) ||
      !PlanBands(display, view, bands, count, planned, &drawn)) {
    const bool copied = CopyToBackBuffer(surface, display, brightness);
    for (size_t i = 0; i < count; ++i)
      BlitSurfacePart(bands[i].part, display, bands[i].x, bands[i].y, bands[i].width, 0, BLEND_ALL, bands[i].opacity);
    return copied;
  }
  if (view.degrees == 0 || view.degrees == 180)
    CopyRowBands(surface, display, view, planned, drawn);
  else
    CopyColumnBands(surface, display, view, planned, drawn);
  return true;
}
