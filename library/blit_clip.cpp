// Blit clipping, in 64-bit arithmetic so that no argument overflows.
#include "library/blit_clip.h"

#include <algorithm>

#include "library/blit.h"
#include "library/display.h"
#include "library/surface.h"

bool ClipBlit(int32_t sourceWidth, int32_t sourceHeight, int32_t targetWidth, int32_t targetHeight, int32_t x0,
              int32_t y0, int32_t width, int32_t height, int32_t srcX0, int32_t srcY0, BlitArea* area) {
  int64_t x = x0, y = y0, sx = srcX0, sy = srcY0;
  int64_t w = width == 0 ? sourceWidth : width;
  int64_t h = height == 0 ? sourceHeight : height;
  // The source rectangle into the source: a part before its left or top edge is not drawn,
  // and the destination moves along.
  if (sx < 0) {
    x -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    y -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min(w, sourceWidth - sx);
  h = std::min(h, sourceHeight - sy);
  w = std::min(w, targetWidth - x);
  h = std::min(h, targetHeight - y);
  const int64_t keyX = sx;
  if (y < 0) {
    sy -= y;
    h += y;
    y = 0;
  }
  if (x < 0) {
    sx -= x;
    w += x;
    x = 0;
  }
  if (w <= 0 || h <= 0) return false;
  *area = BlitArea{static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w), static_cast<int32_t>(h),
                   static_cast<int32_t>(sx), static_cast<int32_t>(sy), static_cast<int32_t>(keyX),
                   static_cast<int32_t>(sy)};
  return true;
}

bool BlitReadable(const Surface* s) {
  if (!s || !s->pixels || s->width < 0 || s->height < 0) return false;
  return uint64_t{s->pixelBytes} >= uint64_t(s->width) * uint64_t(s->height) * 2;
}

bool BlitHasAlpha(const Surface* s) {
  return s->alphaBytes != 0 && s->alpha && uint64_t{s->alphaBytes} >= uint64_t(s->width) * uint64_t(s->height);
}

bool PlanBlitPart(const Surface* surface, const Display* display, int32_t x, int32_t y, int32_t width, int32_t height,
                  uint32_t mode, uint8_t opacity, PartArea* part) {
  // A surface of no width holds no colours, whatever its height says.
  if (surface->width == 0) return false;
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
  if (w <= 0 || h <= 0) return false;

  const uint32_t op = ClampWeight(opacity);
  // One weight for the whole part; keyed colours are left out row by row.
  bool keyed;
  uint32_t weight;
  if (BlitHasAlpha(surface)) {
    weight = ClampWeight((uint32_t{surface->alpha[first * surface->width]} * op) >> 5);
    keyed = mode == BLEND_KEYED_ALPHA;
  } else {
    switch (mode) {
      case SRCCOPY: weight = 32, keyed = false; break;
      case BLEND_ALL: weight = op, keyed = false; break;
      case BLEND_KEYED: weight = op, keyed = true; break;
      default: return false;
    }
  }
  if (weight == 0) return false;
  *part = PartArea{first, w, h, dx, dy, weight, keyed, surface->pixels[0]};
  return true;
}
