// Turns of a surface: by quarter turns in its own buffers, and a turned copy by any angle
// (8.8 fixed point, nearest pixel by truncation); and a buffer reserved for a later fill.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "chooser/picture/picture_ops.h"
#include "library/surface_transforms.h"
#include "library/transform_source.h"

// Turns 16-bit surfaces, with their 8-bit alpha when they have it, and reserves buffers. Quarter
// turns build a turned copy in temporary planes and copy it back over the surface; both planes are
// allocated before anything is written, so a failed allocation leaves the surface as it was. Codes
// 1 and 4 swap the sides, 2 keeps them, and other codes succeed without a change. The free-angle
// turn walks the target and looks up a source pixel for each position, so the two must be
// different surfaces.
bool RotateSurfaceInPlace(Surface* surface, uint8_t code) {
  if (!TransformReadable(surface)) return false;
  if (code != 1 && code != 2 && code != 4) return true;
  const int32_t w = surface->width, h = surface->height;
  const size_t count = size_t(w) * size_t(h);
  auto* pixels = static_cast<uint16_t*>(std::malloc(count * 2));
  if (!pixels) return false;
  uint8_t* alpha = nullptr;
  const bool withAlpha = TransformHasAlpha(surface);
  if (withAlpha) {
    alpha = static_cast<uint8_t*>(std::malloc(count));
    if (!alpha) {
      std::free(pixels);
      return false;
    }
    CopyPlaneTurned(surface->alpha, w, h, alpha, code);
    std::memcpy(surface->alpha, alpha, count);
  }
  CopyPlaneTurned(surface->pixels, w, h, pixels, code);
  std::memcpy(surface->pixels, pixels, count * 2);
  if (code != 2) {
    surface->width = h;
    surface->height = w;
  }
  std::free(alpha);
  std::free(pixels);
  return true;
}

bool RotateSurfaceAngle(Surface* target, const Surface* source, int32_t degrees, uint8_t fill) {
  if (!target || target == source || !TransformReadable(source)) return false;
  const float radians = static_cast<float>(degrees * 3.141592653589793 * (1.0 / 180.0));
  const float c = std::cos(radians), s = std::sin(radians);
  const int32_t C = static_cast<int32_t>(c * 256.0f), S = static_cast<int32_t>(s * 256.0f);
  const float W = static_cast<float>(source->width), H = static_cast<float>(source->height);
  // The four source corners after the turn, truncated to whole pixels; their extremes give the
  // target's box. A 4 x 2 source at 90 degrees has xs 0, 0, -2, -2 and ys 0, 4, 0, 4, so the box
  // is 2 wide and 4 high.
  const int32_t xs[4] = {0, int32_t(W * c), int32_t(-H * s), int32_t(W * c - H * s)};
  const int32_t ys[4] = {0, int32_t(W * s), int32_t(H * c), int32_t(W * s + H * c)};
  int32_t minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  for (int k = 1; k < 4; ++k) {
    minX = std::min(minX, xs[k]), maxX = std::max(maxX, xs[k]);
    minY = std::min(minY, ys[k]), maxY = std::max(maxY, ys[k]);
  }
  const int32_t width = maxX - minX, height = maxY - minY;
  if (width <= 0 || height <= 0) return false;
  if (!ReserveSurfacePixels(target, width, height)) return false;
  const bool withAlpha = TransformHasAlpha(source);
  if (withAlpha) {
    if (!ReserveSurfaceAlpha(target, width, height)) return false;
    // Positions that no source pixel reaches keep alpha 0, since the loop below skips them.
    std::memset(target->alpha, 0, size_t(width) * size_t(height));
  }
  // The fill is a byte, not a colour: it goes into both halves of each pixel, so 0x12 gives
  // 0x1212.
  std::memset(target->pixels, fill, size_t(width) * size_t(height) * 2);
  const int32_t sw = source->width, sh = source->height;
  size_t k = 0;
  // Column sum x*C + y*S and row sum y*C - x*S, stepped along each row.
  int32_t rowColumn = minX * C + minY * S, rowRow = minY * C - minX * S;
  for (int32_t y = minY; y < maxY; ++y, rowColumn += S, rowRow += C) {
    int32_t column = rowColumn, row = rowRow;
    // k advances in the loop header, so a skipped position still moves on to the next target
    // pixel.
    for (int32_t x = minX; x < maxX; ++x, ++k, column += C, row -= S) {
      // Negative sums are dropped before the shift: they would pass the upper-bound tests below
      // and turn into huge indexes. For the others the shift drops the fraction, so 300 becomes
      // pixel 1.
      if (column < 0 || row < 0) continue;
      const int32_t sx = column >> 8, sy = row >> 8;
      if (sx >= sw || sy >= sh) continue;
      const size_t from = size_t(sy) * size_t(sw) + size_t(sx);
      target->pixels[k] = source->pixels[from];
      if (withAlpha) target->alpha[k] = source->alpha[from];
    }
  }
  if (!withAlpha) target->alphaBytes = 0;
  target->width = width;
  target->height = height;
  return true;
}

// Reserves room for the other surface's sides, then zeroes its own sides and byte count, so the
// surface reports no picture until a later fill sets them.
bool ReserveSurfaceLike(Surface* surface, const Surface* other) {
  if (!TransformReadable(other)) return false;
  if (!ReserveSurfacePixels(surface, other->width, other->height)) return false;
  surface->width = surface->height = 0;
  surface->pixelBytes = 0;
  return true;
}
