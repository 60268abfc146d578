// MakeReflection: the source's lowest rows upside down at a constant opacity,
// drawn below the music player's album picture.
#include <cstring>

#include "library/surface.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"
#include "library/frame_recording.h"

namespace {

// Builds a mirrored picture by copying the source's rows from the bottom up and filling the alpha
// plane with one value; the source's own alpha is not carried over.
constexpr uint8_t kReflectionAlpha = 20;  // of 32

}  // namespace

bool MakeReflection(Surface* destination, const Surface* source, int32_t rows) {
  NoteSurfaceWrite(destination);
  if (!destination || destination == source || rows < 0 || !TransformReadable(source)) return false;
  int32_t w = source->width, h = source->height;
  // Half is rounded down, so a source one row high gives an empty reflection.
  if (rows == 0) rows = h / 2;
  // More rows than the source has would make h - 1 - n below negative.
  if (rows > h) rows = h;
  if (!ReserveSurfacePixels(destination, w, rows) || !ReserveSurfaceAlpha(destination, w, rows)) return false;
  for (int32_t n = 0; n < rows; ++n)
    std::memcpy(destination->pixels + static_cast<size_t>(n) * w, source->pixels + static_cast<size_t>(h - 1 - n) * w,
                static_cast<size_t>(w) * 2);
  if (rows > 0) std::memset(destination->alpha, kReflectionAlpha, static_cast<size_t>(w) * rows);
  destination->width = w;
  destination->height = rows;
  return true;
}
