// A decoded picture inside the Imaging API: 32-bit pixels 0xAARRGGBB (alpha not
// premultiplied), row after row, and the conversions between those pixels and
// the pixel formats that bitmaps and locks use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/imaging/imaging_types.h"

namespace platform::imaging {

struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  bool hasAlpha = false;  // some pixel may be less than opaque
  std::unique_ptr<uint32_t[]> pixels;

  uint32_t* Row(uint32_t y) { return pixels.get() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(uint32_t y) const { return pixels.get() + static_cast<size_t>(y) * width; }
};

// Sizes the picture (pixels uninitialised). E_OUTOFMEMORY above the pixel limit or when memory
// runs out, E_INVALIDARG for an empty size; the picture is then empty.
HRESULT AllocatePicture(Picture* picture, uint32_t width, uint32_t height);

// ---- pixel formats ----
// Bytes per pixel of a format the bitmaps support (565, 555, 24-bit, 32-bit RGB and ARGB), 0 for others.
uint32_t BytesPerPixel(PixelFormatID format);
inline bool SupportedFormat(PixelFormatID format) { return BytesPerPixel(format) != 0; }
// n pixels from 0xAARRGGBB into `format` (narrowing truncates), and back (widening replicates
// the top bits; formats without alpha give opaque pixels).
void PixelsToFormat(const uint32_t* from, size_t n, PixelFormatID format, uint8_t* to);
void PixelsFromFormat(const uint8_t* from, size_t n, PixelFormatID format, uint32_t* to);

// HRESULT of a Win32 error code.
inline HRESULT HresultFromWin32(uint32_t code) {
  return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFFu) | 0x80070000u);
}

}  // namespace platform::imaging
