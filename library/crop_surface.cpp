// CropSurface: a rectangle of the source, or with an empty rectangle an exact copy.
#include <algorithm>
#include <cstring>

#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"
#include "library/frame_recording.h"

namespace {

bool CopyWhole(Surface* destination, const Surface* source) {
  int32_t w = source->width, h = source->height;
  size_t n = static_cast<size_t>(w) * h;
  if (!ReserveSurfacePixels(destination, w, h)) return false;
  std::memcpy(destination->pixels, source->pixels, n * 2);
  if (TransformHasAlpha(source)) {
    if (!ReserveSurfaceAlpha(destination, w, h)) return false;
    std::memcpy(destination->alpha, source->alpha, n);
  } else {
    DropAlphaPlane(destination);
  }
  destination->width = w;
  destination->height = h;
  return true;
}

}  // namespace

// The result keeps the requested size, limited only to the source's own width and height. Where
// the rectangle runs past the right or bottom edge, the rest of the result is left uncovered by
// the copy.
bool CropSurface(Surface* destination, const Surface* source, int32_t width, int32_t height, int32_t x, int32_t y,
                 uint8_t fill) {
  NoteSurfaceWrite(destination);
  if (!destination || destination == source || !TransformReadable(source)) return false;
  // Only four zeros ask for the whole copy; a zero size with a non-zero offset goes on as an
  // ordinary crop.
  if (width == 0 && height == 0 && x == 0 && y == 0) return CopyWhole(destination, source);
  // With x and y inside the source, the subtractions for rows and columns below give at least 1.
  if (width < 0 || height < 0 || x < 0 || y < 0 || x >= source->width || y >= source->height) return false;
  int32_t w = std::min(width, source->width), h = std::min(height, source->height);
  if (!ReserveSurfacePixels(destination, w, h)) return false;
  size_t n = static_cast<size_t>(w) * h;
  // The fill value goes into both bytes of a pixel: 0x12 gives 0x1212.
  if (fill != 0 && n) std::memset(destination->pixels, fill, n * 2);
  // With a source 100 wide, x 80 and width 50, w is 50 but columns is 20, so 30 pixels of each row
  // stay uncovered.
  int32_t rows = std::min(source->height - y, h), columns = std::min(w, source->width - x);
  for (int32_t i = 0; i < rows; ++i)
    std::memcpy(destination->pixels + static_cast<size_t>(i) * w,
                source->pixels + static_cast<size_t>(y + i) * source->width + x, static_cast<size_t>(columns) * 2);
  if (TransformHasAlpha(source)) {
    if (!ReserveSurfaceAlpha(destination, w, h)) return false;
    // Uncovered pixels get alpha 0, whatever the fill.
    if (n) std::memset(destination->alpha, 0, n);
    for (int32_t i = 0; i < rows; ++i)
      std::memcpy(destination->alpha + static_cast<size_t>(i) * w,
                  source->alpha + static_cast<size_t>(y + i) * source->width + x, static_cast<size_t>(columns));
  } else {
    DropAlphaPlane(destination);
  }
  destination->width = w;
  destination->height = h;
  return true;
}
