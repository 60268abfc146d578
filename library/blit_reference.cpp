// The reference blitters: the mode tables applied pixel by pixel.
#include "library/blit_reference.h"

#include <algorithm>

#include "library/blit_clip.h"
#include "library/pixel_format.h"

namespace {

uint16_t* LogicalPixel(Display* d, int64_t x, int64_t y) {
  return reinterpret_cast<uint16_t*>(d->origin + x * d->logicalXStep + y * d->logicalYStep);
}

// Copy at weight 32, leave at 0, blend otherwise.
uint16_t Weighted(uint16_t d, uint16_t s, uint32_t w, uint32_t shift, uint32_t mask) {
  if (w == 0) return d;
  if (w >= 32) return s;
  return BlendPixel(d, s, w, shift, mask);
}

}  // namespace

uint16_t BlitPixelRule(uint16_t d, uint16_t s, bool withAlpha, uint8_t alpha, uint16_t key, uint32_t mode,
                       uint8_t opacity, uint32_t shift, uint32_t mask) {
  const uint32_t op = ClampWeight(opacity);
  if (withAlpha) {
    const uint32_t w = ClampWeight((uint32_t{alpha} * op) >> 5);
    if (w == 0) return d;
    if (mode == BLEND_KEYED_ALPHA && s == key) return d;
    return Weighted(d, s, w, shift, mask);
  }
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
  BlitArea a;
  if (!ClipBlit(surface->width, surface->height, display->logicalWidth, display->logicalHeight, x, y, width, height,
                srcX, srcY, &a))
    return true;
  const bool withAlpha = BlitHasAlpha(surface);
  const uint16_t key = surface->pixels[0];
  for (int32_t j = 0; j < a.height; ++j)
    for (int32_t i = 0; i < a.width; ++i) {
      const size_t index = size_t(a.srcY + j) * size_t(surface->width) + size_t(a.srcX + i);
      uint16_t* p = LogicalPixel(display, a.x + i, a.y + j);
      *p = BlitPixelRule(*p, surface->pixels[index], withAlpha, withAlpha ? surface->alpha[index] : 0, key, mode,
                         opacity, display->formatShift, display->spreadMask);
    }
  return true;
}

bool BlitSurfacePartReference(const Surface* surface, Display* display, int32_t x, int32_t y, int32_t width,
                              int32_t height, uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(surface)) return false;
  if (surface->width == 0) return true;
  int64_t h = height == 0 ? surface->height : height;
  h = std::min<int64_t>(h, surface->height);
  h = std::min<int64_t>(h, int64_t{display->logicalHeight} - y);
  int64_t w = std::min<int64_t>(width, int64_t{display->logicalWidth} - x);
  int64_t first = 0, dx = x, dy = y;
  if (dy < 0) {
    first = -dy;
    h += dy;
    dy = 0;
  }
  if (dx < 0) {
    w += dx;
    dx = 0;
  }
  if (w <= 0 || h <= 0) return true;
  const uint32_t shift = display->formatShift, mask = display->spreadMask;
  const uint16_t key = surface->pixels[0];
  const bool withAlpha = BlitHasAlpha(surface);
  const uint32_t op = ClampWeight(opacity);
  const uint32_t weight = withAlpha ? ClampWeight((uint32_t{surface->alpha[first * surface->width]} * op) >> 5) : 0;
  for (int64_t k = 0; k < h; ++k) {
    const uint16_t c = surface->pixels[first + k];
    for (int64_t i = 0; i < w; ++i) {
      uint16_t* p = LogicalPixel(display, dx + i, dy + k);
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

bool BlitSurfaceToSurfaceReference(Surface* destination, const Display* display, const Surface* source, int32_t x,
                                   int32_t y, int32_t width, int32_t height, int32_t srcX, int32_t srcY,
                                   uint32_t mode, uint8_t opacity) {
  if (!BlitReadable(destination) || !BlitReadable(source)) return false;
  BlitArea a;
  if (!ClipBlit(source->width, source->height, destination->width, destination->height, x, y, width, height, srcX,
                srcY, &a))
    return true;
  const uint32_t shift = display->formatShift, mask = display->spreadMask;
  const bool dstAlpha = BlitHasAlpha(destination), srcAlpha = BlitHasAlpha(source);
  const uint16_t key = source->pixels[size_t(a.keyY) * size_t(source->width) + size_t(a.keyX)];
  const uint32_t op = ClampWeight(opacity);
  for (int32_t j = 0; j < a.height; ++j)
    for (int32_t i = 0; i < a.width; ++i) {
      const size_t si = size_t(a.srcY + j) * size_t(source->width) + size_t(a.srcX + i);
      const size_t di = size_t(a.y + j) * size_t(destination->width) + size_t(a.x + i);
      uint16_t& d = destination->pixels[di];
      const uint16_t s = source->pixels[si];
      if (dstAlpha && srcAlpha) {
        const uint32_t w = ClampWeight((uint32_t{source->alpha[si]} * op) >> 5);
        if (w == 0) continue;
        d = Weighted(d, s, w, shift, mask);
        destination->alpha[di] = static_cast<uint8_t>(w);
      } else if (dstAlpha) {
        if (op == 0 || s == key) continue;
        d = Weighted(d, s, op, shift, mask);
        destination->alpha[di] = static_cast<uint8_t>(op);
      } else if (srcAlpha) {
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
