// CopyToBackBufferUnderPart: the back buffer's background and a band blended over it (a
// curtain over the wallpaper) in one pass.
#include <cstring>

#include "library/blit.h"
#include "library/blit_clip.h"
#include "library/blit_rows.h"

namespace {

// The surface fills the back buffer at brightness 32 and logical rows are the back buffer's
// own rows: the one-pass case.
bool CopiesInOnePass(const Surface* surface, const Display* d, uint8_t brightness, const Surface* part) {
  if (!d->backBuffer || ClampWeight(brightness) != 32 || !BlitReadable(surface) || !BlitReadable(part)) return false;
  if (uint64_t(surface->width) * uint64_t(surface->height) < d->pixelCount) return false;
  return !d->axesSwapped && d->origin == reinterpret_cast<uint8_t*>(d->backBuffer) && d->logicalXStep == 2 &&
         int64_t{d->logicalYStep} == 2 * int64_t{d->logicalWidth} &&
         uint64_t(d->logicalWidth) * uint64_t(d->logicalHeight) == d->pixelCount;
}

}  // namespace

bool CopyToBackBufferUnderPart(const Surface* surface, Display* display, uint8_t brightness, const Surface* part,
                               int32_t x, int32_t y, int32_t width, uint8_t opacity) {
  PartArea band;
  if (!CopiesInOnePass(surface, display, brightness, part) ||
      !PlanBlitPart(part, display, x, y, width, 0, BLEND_ALL, opacity, &band)) {
    const bool copied = CopyToBackBuffer(surface, display, brightness);
    BlitSurfacePart(part, display, x, y, width, 0, BLEND_ALL, opacity);
    return copied;
  }
  const size_t rowPixels = size_t(display->logicalWidth);
  const size_t left = size_t(band.dx), drawn = size_t(band.w), right = rowPixels - left - drawn;
  uint16_t* d = display->backBuffer;
  const uint16_t* s = surface->pixels;
  const PixelFormatConstants f{display->formatShift, display->spreadMask};
  // Above the band, the band's rows, below it.
  std::memcpy(d, s, size_t(band.dy) * rowPixels * 2);
  for (int64_t k = 0; k < band.h; ++k) {
    const size_t row = size_t(band.dy + k) * rowPixels;
    const uint16_t c = part->pixels[band.first + k];
    std::memcpy(d + row, s + row, left * 2);
    if (band.weight == 32)
      FillRow(d + row + left, drawn, c);
    else
      BlendFillFromRow(d + row + left, s + row + left, drawn, c, band.weight, f);
    std::memcpy(d + row + left + drawn, s + row + left + drawn, right * 2);
  }
  const size_t below = size_t(band.dy + band.h) * rowPixels;
  std::memcpy(d + below, s + below, (display->pixelCount - below) * 2);
  return true;
}
