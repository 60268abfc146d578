// RotateLayout and RotateSurfaceCopy: quarter and half turns by writing the
// source in row order through a turned destination layout.
#include <cstring>

#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"
#include "library/frame_recording.h"

// Turns pictures by describing the destination as an origin and two signed byte steps, one per
// source column and one per source row. RotateLayout rewrites an upright layout for the code, and
// the copy then walks the source in plain row order, for pixels and alpha alike. The incoming rows
// must be packed without padding, since the quarter turns derive both steps from xStep alone.
void RotateLayout(int32_t* width, int32_t* height, int32_t* xStep, int32_t* yStep, uint8_t** origin, uint8_t code) {
  int32_t w = *width, h = *height, xs = *xStep, ys = *yStep;
  switch (code) {
    // Turned rows are h pixels long, so a source column moves one row down and a source row one
    // pixel left. For 3 x 2 pixels the first lands at index 1, the last at 1 + 2 * 2 - 1 = 4.
    case 1:  // the top edge becomes the right edge
      *origin += static_cast<ptrdiff_t>(h - 1) * xs;
      *width = h;
      *height = w;
      *xStep = xs * h;
      *yStep = -xs;
      break;
    // The origin becomes the last pixel: h rows on, then one pixel back.
    case 2:
      *origin += static_cast<ptrdiff_t>(h) * ys - xs;
      *xStep = -xs;
      *yStep = -ys;
      break;
    // The origin is the first pixel of the last turned row; for 3 x 2 pixels that is index 4.
    case 4:  // the top edge becomes the left edge
      *origin += static_cast<ptrdiff_t>(w - 1) * h * xs;
      *width = h;
      *height = w;
      *xStep = -(xs * h);
      *yStep = xs;
      break;
    default:
      break;
  }
}

namespace {

template <typename T>
void CopyTurned(const T* source, int32_t w, int32_t h, T* destination, uint8_t code) {
  int32_t tw = w, th = h, xs = sizeof(T), ys = static_cast<int32_t>(sizeof(T)) * w;
  uint8_t* origin = reinterpret_cast<uint8_t*>(destination);
  RotateLayout(&tw, &th, &xs, &ys, &origin, code);
  for (int32_t i = 0; i < h; ++i) {
    uint8_t* row = origin + static_cast<ptrdiff_t>(i) * ys;
    const T* in = source + static_cast<size_t>(i) * w;
    for (int32_t j = 0; j < w; ++j) std::memcpy(row + static_cast<ptrdiff_t>(j) * xs, &in[j], sizeof(T));
  }
}

}  // namespace

void CopyPlaneTurned(const uint16_t* source, int32_t w, int32_t h, uint16_t* destination, uint8_t code) {
  CopyTurned(source, w, h, destination, code);
}
void CopyPlaneTurned(const uint8_t* source, int32_t w, int32_t h, uint8_t* destination, uint8_t code) {
  CopyTurned(source, w, h, destination, code);
}

bool RotateSurfaceCopy(Surface* destination, const Surface* source, uint8_t code) {
  NoteSurfaceWrite(destination);
  if (!destination || destination == source || !TransformReadable(source)) return false;
  int32_t w = source->width, h = source->height;
  bool turned = code == 1 || code == 4;
  // Swapping the sides keeps the pixel count, so w by h is enough for a quarter turn too.
  if (!ReserveSurfacePixels(destination, w, h)) return false;
  CopyTurned(source->pixels, w, h, destination->pixels, code);
  if (TransformHasAlpha(source)) {
    if (!ReserveSurfaceAlpha(destination, w, h)) return false;
    CopyTurned(source->alpha, w, h, destination->alpha, code);
  } else {
    destination->alphaBytes = 0;
  }
  destination->width = turned ? h : w;
  destination->height = turned ? w : h;
  return true;
}
