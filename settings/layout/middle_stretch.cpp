// Stretching a picture at its middle column or row.
#include "settings/layout/middle_stretch.h"

#include <cstring>

#include "library/surface.h"
#include "library/surface_transforms.h"

namespace {

// Builds the stretched picture in a new surface and swaps it in when complete, so a failed
// reservation leaves the original untouched. Both axes use the same mapping; the one that does not
// grow gains 0 and maps straight through.
constexpr uint8_t kOpaqueAlpha = 32;

// The source pixel (and alpha) that lands on (x, y) of the stretched picture.
struct Mapping {
  int32_t half, gained;
  // Widening 5 columns to 8 gives half 2 and gained 3, so the new columns take 0, 1, 2, 2, 2, 2,
  // 3, 4.
  int32_t From(int32_t at) const { return at < half ? at : at < half + gained ? half : at - gained; }
};

}  // namespace

void StretchAtMiddle(Surface* picture, int32_t size, StretchAxis axis) {
  const int32_t w = picture->width, h = picture->height;
  const bool across = axis == StretchAxis::Across;
  if (w <= 0 || h <= 0 || size < (across ? w : h)) return;
  const int32_t width = across ? size : w, height = across ? h : size;
  Surface stretched = {};
  if (!ReserveSurfacePixels(&stretched, width, height) || !ReserveSurfaceAlpha(&stretched, width, height)) {
    DestroySurface(&stretched);
    return;
  }
  stretched.width = width;
  stretched.height = height;
  const Mapping columns{w / 2, width - w}, rows{h / 2, height - h};
  const bool alpha = picture->alphaBytes != 0;
  for (int32_t y = 0; y < height; ++y) {
    const size_t from = size_t(rows.From(y)) * size_t(w), to = size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      const size_t source = from + size_t(columns.From(x));
      stretched.pixels[to + size_t(x)] = picture->pixels[source];
      stretched.alpha[to + size_t(x)] = alpha ? picture->alpha[source] : kOpaqueAlpha;
    }
  }
  // The old buffers go first; the picture then owns the new ones, which is why `stretched` is not
  // released.
  ReleaseSurface(picture, true);
  *picture = stretched;
}
