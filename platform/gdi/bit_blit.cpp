// Bit copies between device contexts and rectangle fills, with the fixed
// conversions between pixel layouts.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/pixels/pixel_tiles.h"
#include "platform/display/screen_view.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"

using namespace platform::gdi;

namespace {

// Cuts the rectangle (x, y, w, h) to `clip`; the matching corner on the other side of the
// copy (otherX, otherY) moves along.
void ClipTo(const RECT& clip, int64_t* x, int64_t* y, int64_t* w, int64_t* h, int64_t* otherX, int64_t* otherY) {
  if (*x < clip.left) {
    int64_t d = clip.left - *x;
    *x += d;
    *otherX += d;
    *w -= d;
  }
  if (*y < clip.top) {
    int64_t d = clip.top - *y;
    *y += d;
    *otherY += d;
    *h -= d;
  }
  *w = std::min<int64_t>(*w, clip.right - *x);
  *h = std::min<int64_t>(*h, clip.bottom - *y);
}

template <typename Convert>
void CopyRows16(const Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h, Convert convert) {
  ptrdiff_t ss = src.Step16(), ds = dst.Step16();
  for (int r = 0; r < h; ++r) {
    const uint16_t* s = src.Pixel16(sx, sy + r);
    uint16_t* d = dst.Pixel16(dx, dy + r);
    for (int i = 0; i < w; ++i, s += ss, d += ds) *d = static_cast<uint16_t>(convert(*s));
  }
}

void Copy16(const Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h) {
  if (src.layout == dst.layout) {
    if (src.Step16() == 1 && dst.Step16() == 1) {
      for (int r = 0; r < h; ++r)
        std::memcpy(dst.Pixel16(dx, dy + r), src.Pixel16(sx, sy + r), static_cast<size_t>(w) * 2);
      return;
    }
    // Onto a turned screen from upright rows (a frame presented): turned in tiles that keep
    // both sides in the cache, not pixel by pixel down the screen's columns. Rows of a
    // bitmap are apart by their stride; within one canvas the copy could overlap itself.
    if (src.Step16() == 1 && !dst.SameMemory(src) && h > 1) {
      const ptrdiff_t sourceStep = src.Pixel16(sx, sy + 1) - src.Pixel16(sx, sy);
      const ptrdiff_t rowStep = dst.Pixel16(dx, dy + 1) - dst.Pixel16(dx, dy);
      base::CopyPixelsTurned(src.Pixel16(sx, sy), sourceStep, static_cast<size_t>(h), static_cast<size_t>(w),
                             dst.Pixel16(dx, dy), dst.Step16(), rowStep);
      return;
    }
    CopyRows16(dst, dx, dy, src, sx, sy, w, h, [](uint32_t p) { return p; });
  } else if (src.layout == PixelLayout::Rgb565) {
    CopyRows16(dst, dx, dy, src, sx, sy, w, h, Rgb565To555);
  } else {
    CopyRows16(dst, dx, dy, src, sx, sy, w, h, Rgb555To565);
  }
}

void CopyAny(const Canvas& dst, int dx, int dy, const Canvas& src, int sx, int sy, int w, int h) {
  // Read everything first when both sides share memory, so that overlapping areas copy as a whole.
  bool shared = dst.SameMemory(src);
  std::vector<uint32_t> buffer(static_cast<size_t>(w) * (shared ? h : 1));
  if (shared)
    for (int r = 0; r < h; ++r) src.ReadRow(sx, sy + r, w, buffer.data() + static_cast<size_t>(r) * w);
  for (int r = 0; r < h; ++r) {
    uint32_t* row = shared ? buffer.data() + static_cast<size_t>(r) * w : buffer.data();
    if (!shared) src.ReadRow(sx, sy + r, w, row);
    if (src.layout != dst.layout)
      for (int i = 0; i < w; ++i) row[i] = ConvertPixel(row[i], src.layout, dst.layout);
    dst.WriteRow(dx, dy + r, w, row);
  }
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
  if (rop != SRCCOPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Canvas dst, src;
  if (!ResolveCanvas(dest, &dst) || !ResolveCanvas(source, &src)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (width <= 0 || height <= 0 || dst.empty() || src.empty()) return TRUE;
  int64_t dx = int64_t{x} + dst.originX, dy = int64_t{y} + dst.originY;
  int64_t sx = int64_t{sourceX} + src.originX, sy = int64_t{sourceY} + src.originY;
  int64_t w = width, h = height;
  ClipTo(dst.clip, &dx, &dy, &w, &h, &sx, &sy);
  // Cutting the source only moves the destination's left and top edges inwards.
  ClipTo(src.clip, &sx, &sy, &w, &h, &dx, &dy);
  if (w <= 0 || h <= 0) return TRUE;
  int ix = static_cast<int>(dx), iy = static_cast<int>(dy), isx = static_cast<int>(sx), isy = static_cast<int>(sy);
  int iw = static_cast<int>(w), ih = static_cast<int>(h);
  if (dst.is16() && src.is16() && !dst.SameMemory(src))
    Copy16(dst, ix, iy, src, isx, isy, iw, ih);
  else
    CopyAny(dst, ix, iy, src, isx, isy, iw, ih);
  if (dst.onScreen) platform::screen::CountPresent();
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
  Canvas canvas;
  std::shared_ptr<Brush> brush = FindObjectAs<Brush>(brushHandle);
  if (!rect || !brush || !ResolveCanvas(hdc, &canvas)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (brush->hollow || canvas.empty()) return 1;
  int64_t left = int64_t{rect->left} + canvas.originX, top = int64_t{rect->top} + canvas.originY;
  int64_t right = int64_t{rect->right} + canvas.originX, bottom = int64_t{rect->bottom} + canvas.originY;
  left = std::max<int64_t>(left, canvas.clip.left);
  top = std::max<int64_t>(top, canvas.clip.top);
  right = std::min<int64_t>(right, canvas.clip.right);
  bottom = std::min<int64_t>(bottom, canvas.clip.bottom);
  if (right <= left || bottom <= top) return 1;
  int x = static_cast<int>(left), w = static_cast<int>(right - left);
  uint32_t value = ColorRefToLayout(brush->colour, canvas.layout);
  std::vector<uint32_t> row(static_cast<size_t>(w), value);
  for (int64_t y = top; y < bottom; ++y) canvas.WriteRow(x, static_cast<int>(y), w, row.data());
  return 1;
}
