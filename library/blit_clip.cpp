// Blit clipping, in 64-bit arithmetic so that no argument overflows.
#include "library/blit_clip.h"

#include <algorithm>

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
