// The reference blitters: the mode tables applied pixel by pixel.
#include "library/blit_reference.h"

#include <algorithm>

#include "library/blit_clip.h"  // BlitReadable, BlitHasAlpha, ClampWeight
#include "library/pixel_format.h"

namespace {

// The two steps carry the screen's rotation, so callers work in logical coordinates only. Nothing
// is checked here: the point must have passed Inside first.
uint16_t* LogicalPixel(Display* d, int64_t x, int64_t y) {
  return reinterpret_cast<uint16_t*>(d->origin + x * d->logicalXStep + y * d->logicalYStep);
}

bool Inside(int64_t x, int64_t y, int64_t width, int64_t height) { return x >= 0 && y >= 0 && x < width && y < height; }

// Copy at weight 32, leave at 0, blend otherwise.
uint16_t Weighted(uint16_t d, uint16_t s, uint32_t w, uint32_t shift, uint32_t mask) {
  // The two ends of the range are settled without BlendPixel, which sees only weights 1 to 31 from
  // here.
  if (w == 0) return d;
  if (w >= 32) return s;
  return BlendPixel(d, s, w, shift, mask);
}

}  // namespace

// With an alpha plane the mode matters only for the key: even SRCCOPY is then weighted by alpha
// and opacity.
uint16_t BlitPixelRule(uint16_t d, uint16_t s, bool withAlpha, uint8_t alpha, uint16_t key, uint32_t mode,
                       uint8_t opacity, uint32_t shift, uint32_t mask) {
  const uint32_t op = ClampWeight(opacity);
  if (withAlpha) {
    // Alpha 32 at opacity 16 gives 16, alpha 255 at opacity 32 gives 255 and is cut to 32, and
    // alpha 1 at opacity 16 rounds down to 0, which leaves the pixel alone.
    const uint32_t w = ClampWeight((uint32_t{alpha} * op) >> 5);
    if (w == 0) return d;
    if (mode == BLEND_KEYED_ALPHA && s == key) return d;
    return Weighted(d, s, w, shift, mask);
  }
  // Without an alpha plane SRCCOPY ignores the opacity, and BLEND_KEYED_ALPHA falls to the default
  // and draws nothing.
  switch (mode) {
    case SRCCOPY: return s;
    case BLEND_ALL: return op == 32 ? s : BlendPixel(d, s, op, shift, mask);
    case BLEND_KEYED:
      if (s == key) return d;
      return op == 32 ? s : BlendPixel(d, s, op, shift, mask);
    default: return d;
  }
}

bool BlitSurfaceReference(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t srcX, int32_t srcY, uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  const bool withAlpha = BlitHasAlpha(surface);
  // The key is the surface's very first pixel, even when the source rectangle starts elsewhere.
  const uint16_t key = surface->pixels[0];
  const int64_t w = width == 0 ? surface->width : width, h = height == 0 ? surface->height : height;
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      // Every pixel of the rectangle on its own: drawn when it lies in the source and lands
      // on the screen.
      const int64_t sx = int64_t{srcX} + i, sy = int64_t{srcY} + j, dx = int64_t{x} + i, dy = int64_t{y} + j;
      // Skipping pixels one by one gives the clipping rule by itself. With srcX -2 the columns i =
      // 0 and 1 are dropped and source column 0 lands at x + 2, so the destination moves along.
      if (!Inside(sx, sy, surface->width, surface->height) ||
          !Inside(dx, dy, display->logicalWidth, display->logicalHeight))
        continue;
      const size_t index = size_t(sy) * size_t(surface->width) + size_t(sx);
      uint16_t* p = LogicalPixel(display, dx, dy);
      *p = BlitPixelRule(*p, surface->pixels[index], withAlpha, withAlpha ? surface->alpha[index] : 0, key, mode,
                         opacity, display->formatShift, display->spreadMask);
    }
  return true;
}

bool BlitSurfacePartReference(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width,
                              int32_t height, uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  // Must come before the rows are read: a surface without width can still have a height, but holds
  // no colours to index.
  if (surface->width == 0) return true;
  const uint32_t shift = display->formatShift, mask = display->spreadMask;
  const uint16_t key = surface->pixels[0];
  const bool withAlpha = BlitHasAlpha(surface);
  const uint32_t op = ClampWeight(opacity);
  // A height above the surface's is cut to it, as there is one colour per row: 10 rows asked of a
  // surface 4 high give 4. A width of 0 is not replaced and draws nothing.
  const int64_t rows = std::min<int64_t>(height == 0 ? surface->height : height, surface->height);
  // With an alpha plane one weight serves the whole area: the one of the first row drawn.
  bool weighed = false;
  uint32_t weight = 0;
  for (int64_t k = 0; k < rows; ++k) {
    const int64_t dy = int64_t{y} + k;
    // The colour is pixel k counted from the start of the buffer, while the alpha below is taken
    // from the first column of row k. The two agree only for a surface one pixel wide.
    const uint16_t c = surface->pixels[k];
    for (int64_t i = 0; i < width; ++i) {
      const int64_t dx = int64_t{x} + i;
      if (!Inside(dx, dy, display->logicalWidth, display->logicalHeight)) continue;
      // Weighed at the first pixel that lands on the screen, not at row 0: with y = -3 the alpha
      // of row 3 serves the whole area.
      if (withAlpha && !weighed) {
        weight = ClampWeight((uint32_t{surface->alpha[k * surface->width]} * op) >> 5);
        weighed = true;
      }
      uint16_t* p = LogicalPixel(display, dx, dy);
      // With an alpha plane, only BLEND_KEYED_ALPHA leaves out the key colour; the other modes
      // draw it like any other.
      if (withAlpha) {
        if (mode == BLEND_KEYED_ALPHA) {
          if (weight != 0 && c != key) *p = BlendPixel(*p, c, weight, shift, mask);
        } else {
          *p = weight == 32 ? c : BlendPixel(*p, c, weight, shift, mask);
        }
      } else {
        *p = BlitPixelRule(*p, c, false, 0, key, mode, opacity, shift, mask);
      }
    }
  }
  return true;
}

// Which surfaces have alpha planes decides the rule first; the mode counts only when neither has
// one. Clipping works pixel by pixel as in BlitSurfaceReference.
bool BlitSurfaceToSurfaceReference(Surface* destination, const Display* display, const Surface* source, int32_t x,
                                   int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                                   uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(destination) || !BlitReadable(source)) return false;
  const uint32_t shift = display->formatShift, mask = display->spreadMask;
  const bool dstAlpha = BlitHasAlpha(destination), srcAlpha = BlitHasAlpha(source);
  const uint32_t op = ClampWeight(opacity);
  const int64_t w = width == 0 ? source->width : width, h = height == 0 ? source->height : height;
  // The colour key: column srcX of the source rectangle (cut into the source) in the first
  // row that is drawn, found when that row's first pixel is drawn.
  bool keyed = false;
  uint16_t key = 0;
  for (int64_t j = 0; j < h; ++j)
    for (int64_t i = 0; i < w; ++i) {
      const int64_t sx = int64_t{srcX} + i, sy = int64_t{srcY} + j, dx = int64_t{x} + i, dy = int64_t{y} + j;
      if (!Inside(sx, sy, source->width, source->height) ||
          !Inside(dx, dy, destination->width, destination->height))
        continue;
      if (!keyed) {
        // A cut at the destination's left does not move the key column: with x = -4 and srcX = 1
        // it stays 1, though drawing starts at source column 5. A negative srcX gives column 0.
        key = source->pixels[size_t(sy) * size_t(source->width) + size_t(std::max<int64_t>(srcX, 0))];
        keyed = true;
      }
      const size_t si = size_t(sy) * size_t(source->width) + size_t(sx);
      const size_t di = size_t(dy) * size_t(destination->width) + size_t(dx);
      uint16_t& d = destination->pixels[di];
      const uint16_t s = source->pixels[si];
      // Both planes: neither mode nor key is consulted. Source alpha 24 at opacity 16 blends with
      // weight 12, and 12 replaces the destination's alpha. Weight 0 leaves both colour and alpha
      // as they were.
      if (dstAlpha && srcAlpha) {
        const uint32_t wt = ClampWeight((uint32_t{source->alpha[si]} * op) >> 5);
        if (wt == 0) continue;
        d = Weighted(d, s, wt, shift, mask);
        destination->alpha[di] = static_cast<uint8_t>(wt);
      } else if (dstAlpha) {
        // Only the destination has a plane: the key colour is left out whatever the mode, and
        // drawn pixels take the opacity as their alpha.
        if (op == 0 || s == key) continue;
        d = Weighted(d, s, op, shift, mask);
        destination->alpha[di] = static_cast<uint8_t>(op);
      } else if (srcAlpha) {
        // Only the source has a plane: its alpha weights the colour, with no key test and no alpha
        // to store.
        d = Weighted(d, s, ClampWeight((uint32_t{source->alpha[si]} * op) >> 5), shift, mask);
      } else {
        switch (mode) {
          case SRCCOPY: d = s; break;
          case BLEND_ALL: d = Weighted(d, s, op, shift, mask); break;
          case BLEND_KEYED:
            if (s != key) d = Weighted(d, s, op, shift, mask);
            break;
          default: break;
        }
      }
    }
  return true;
}
