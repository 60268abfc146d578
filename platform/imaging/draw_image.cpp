// Drawing a picture into a device context, and reading a stream whole.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/display/screen_view.h"
#include "platform/gdi/canvas.h"
#include "platform/imaging/limits.h"
#include "platform/imaging/objects.h"
#include "platform/imaging/resample.h"

namespace platform::imaging {
namespace {

using gdi::PixelLayout;

// Source over destination in 8-bit channels: out = (s * a + d * (255 - a)) / 255, rounded.
inline uint32_t Over(uint32_t s, uint32_t d) {
  uint32_t a = s >> 24;
  if (a == 255) return s & 0xFFFFFFu;
  if (a == 0) return d;
  auto ch = [a](uint32_t sv, uint32_t dv) { return (sv * a + dv * (255 - a) + 127) / 255; };
  return (ch((s >> 16) & 255, (d >> 16) & 255) << 16) | (ch((s >> 8) & 255, (d >> 8) & 255) << 8) |
         ch(s & 255, d & 255);
}

constexpr uint64_t kMaxStreamBytes = uint64_t{256} << 20;

// A picture at its own size that lies whole inside the clip of a 24-bit bitmap, decoded
// straight into the bitmap's rows when the source decodes that way; E_NOTIMPL otherwise.
HRESULT DrawInto24(IPictureSource* source, const gdi::Canvas& canvas, const RECT& dst) {
  if (!canvas.bitmap || canvas.layout != PixelLayout::Bgr24) return E_NOTIMPL;
  const int64_t x0 = int64_t{dst.left} + canvas.originX, y0 = int64_t{dst.top} + canvas.originY;
  const int64_t x1 = int64_t{dst.right} + canvas.originX, y1 = int64_t{dst.bottom} + canvas.originY;
  if (x0 < canvas.clip.left || y0 < canvas.clip.top || x1 > canvas.clip.right || y1 > canvas.clip.bottom)
    return E_NOTIMPL;
  gdi::Bitmap& bitmap = *canvas.bitmap;
  return source->RenderIntoRows(PixelFormat24bppRGB,
      [&](uint32_t y) { return bitmap.Row(static_cast<int>(y0 + y)) + static_cast<size_t>(x0) * 3; });
}

}  // namespace

HRESULT DrawPicture(IPictureSource* source, HDC hdc, const RECT* dstRect, const RECT* srcRect) {
  if (!dstRect) return E_INVALIDARG;
  const int64_t dw = int64_t{dstRect->right} - dstRect->left, dh = int64_t{dstRect->bottom} - dstRect->top;
  if (dw <= 0 || dh <= 0 || dw > UINT32_MAX || dh > UINT32_MAX) return E_INVALIDARG;
  gdi::Canvas canvas;
  if (!gdi::ResolveCanvas(hdc, &canvas)) return E_INVALIDARG;
  // An opaque picture at its own size into a 24-bit bitmap is decoded into it in one pass.
  // (The screen gets whole pictures only: one that fails half-way is not left half-drawn.)
  const SIZE natural = source->PictureSize();
  if (!srcRect && !canvas.onScreen && !canvas.empty() && dw == natural.cx && dh == natural.cy) {
    HRESULT direct = DrawInto24(source, canvas, *dstRect);
    if (direct != E_NOTIMPL) return direct;
  }
  Picture picture;
  HRESULT hr;
  if (!srcRect) {
    hr = source->RenderPicture(static_cast<uint32_t>(dw), static_cast<uint32_t>(dh), &picture);
  } else {
    Picture whole;
    hr = source->RenderPicture(0, 0, &whole);
    if (SUCCEEDED(hr)) hr = ResamplePicture(whole, *srcRect, static_cast<uint32_t>(dw), static_cast<uint32_t>(dh), &picture);
  }
  if (FAILED(hr)) return hr;
  if (canvas.empty()) return S_OK;
  // The destination on the canvas, cut to the DC's clip.
  const int64_t left = std::max<int64_t>(int64_t{dstRect->left} + canvas.originX, canvas.clip.left);
  const int64_t top = std::max<int64_t>(int64_t{dstRect->top} + canvas.originY, canvas.clip.top);
  const int64_t right = std::min<int64_t>(int64_t{dstRect->right} + canvas.originX, canvas.clip.right);
  const int64_t bottom = std::min<int64_t>(int64_t{dstRect->bottom} + canvas.originY, canvas.clip.bottom);
  if (right <= left || bottom <= top) return S_OK;
  const int n = static_cast<int>(right - left);
  std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(n)]);
  if (!row) return E_OUTOFMEMORY;
  for (int64_t y = top; y < bottom; ++y) {
    const uint32_t* src = picture.Row(static_cast<uint32_t>(y - (int64_t{dstRect->top} + canvas.originY))) +
                          (left - (int64_t{dstRect->left} + canvas.originX));
    if (!picture.hasAlpha) {
      // Every pixel opaque: what lies under it does not matter, so it is not read.
      for (int i = 0; i < n; ++i) row[i] = gdi::ConvertPixel(src[i] & 0xFFFFFFu, PixelLayout::Bgr24, canvas.layout);
    } else {
      canvas.ReadRow(static_cast<int>(left), static_cast<int>(y), n, row.get());
      for (int i = 0; i < n; ++i) {
        uint32_t under = gdi::ConvertPixel(row[i], canvas.layout, PixelLayout::Bgr24);
        row[i] = gdi::ConvertPixel(Over(src[i], under), PixelLayout::Bgr24, canvas.layout);
      }
    }
    canvas.WriteRow(static_cast<int>(left), static_cast<int>(y), n, row.get());
  }
  if (canvas.onScreen) screen::CountPresent();
  return S_OK;
}

HRESULT ReadWholeStream(IStream* stream, std::vector<uint8_t>* bytes) {
  if (!stream) return E_INVALIDARG;
  try {
    bytes->clear();
    uint8_t chunk[65536];
    for (;;) {
      ULONG read = 0;
      HRESULT hr = stream->Read(chunk, sizeof chunk, &read);
      if (FAILED(hr)) return hr;
      if (read == 0) break;
      if (bytes->size() + read > kMaxStreamBytes) return E_OUTOFMEMORY;
      bytes->insert(bytes->end(), chunk, chunk + read);
      if (hr == S_FALSE) break;
    }
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::imaging
