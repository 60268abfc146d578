// Decoded pictures: allocation within the pixel limit and the pixel format conversions.
#include "platform/imaging/picture.h"

#include <cstring>
#include <new>

#include "platform/imaging/limits.h"

namespace platform::imaging {

// Gives a Picture its pixel memory and translates runs of pixels between 0xAARRGGBB and the bitmap
// formats. Allocation empties the picture first and sets its size only once the memory is there,
// so a failed call leaves zero sides and no pixels. The two converters keep no state and mirror
// each other; they take n pixels packed without gaps, so any padding between rows is the caller's
// to step over. Both leave the destination untouched for a format that BytesPerPixel answers with
// 0.
HRESULT AllocatePicture(Picture* picture, uint32_t width, uint32_t height) {
  picture->pixels.reset();
  picture->width = picture->height = 0;
  if (width == 0 || height == 0) return E_INVALIDARG;
  if (!WithinPixelLimit(width, height)) return E_OUTOFMEMORY;
  uint64_t count = uint64_t{width} * height;
  // Keeps the byte size, four per pixel, from wrapping where size_t has 32 bits.
  if (count > SIZE_MAX / 4) return E_OUTOFMEMORY;
  picture->pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(count)]);
  if (!picture->pixels) return E_OUTOFMEMORY;
  picture->width = width;
  picture->height = height;
  return S_OK;
}

uint32_t BytesPerPixel(PixelFormatID format) {
  switch (format) {
    case PixelFormat16bppRGB565:
    case PixelFormat16bppRGB555: return 2;
    case PixelFormat24bppRGB: return 3;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB: return 4;
    default: return 0;
  }
}

void PixelsToFormat(const uint32_t* from, size_t n, PixelFormatID format, uint8_t* to) {
  switch (format) {
    case PixelFormat16bppRGB565:
      for (size_t i = 0; i < n; ++i) {
        uint32_t c = from[i];
        // The shifts drop the low bits of each channel: 0xFF8040FF has red 128 >> 3 = 16, green 64
        // >> 2 = 16 and blue 255 >> 3 = 31, which pack to 0x821F.
        uint16_t p = static_cast<uint16_t>((((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31));
        // Copied bytewise because `to` need not be aligned for 16-bit access.
        std::memcpy(to + i * 2, &p, 2);
      }
      return;
    case PixelFormat16bppRGB555:
      for (size_t i = 0; i < n; ++i) {
        uint32_t c = from[i];
        uint16_t p = static_cast<uint16_t>((((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31));
        std::memcpy(to + i * 2, &p, 2);
      }
      return;
    case PixelFormat24bppRGB:
      for (size_t i = 0; i < n; ++i) {
        uint32_t c = from[i];
        to[i * 3] = static_cast<uint8_t>(c);
        to[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
        to[i * 3 + 2] = static_cast<uint8_t>(c >> 16);
      }
      return;
    case PixelFormat32bppRGB:
      for (size_t i = 0; i < n; ++i) {
        uint32_t c = from[i] | 0xFF000000u;
        std::memcpy(to + i * 4, &c, 4);
      }
      return;
    case PixelFormat32bppARGB: std::memcpy(to, from, n * 4); return;
    default: return;
  }
}

namespace {
// Fills the freed low bits with the top ones so that full scale stays full: 31 gives 248 | 7 =
// 255, 16 gives 128 | 4 = 132, and 0 stays 0.
inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }
}  // namespace

void PixelsFromFormat(const uint8_t* from, size_t n, PixelFormatID format, uint32_t* to) {
  switch (format) {
    case PixelFormat16bppRGB565:
      for (size_t i = 0; i < n; ++i) {
        uint16_t p;
        std::memcpy(&p, from + i * 2, 2);
        to[i] = 0xFF000000u | (Widen5((p >> 11) & 31) << 16) | (Widen6((p >> 5) & 63) << 8) | Widen5(p & 31);
      }
      return;
    case PixelFormat16bppRGB555:
      for (size_t i = 0; i < n; ++i) {
        uint16_t p;
        std::memcpy(&p, from + i * 2, 2);
        to[i] = 0xFF000000u | (Widen5((p >> 10) & 31) << 16) | (Widen5((p >> 5) & 31) << 8) | Widen5(p & 31);
      }
      return;
    case PixelFormat24bppRGB:
      for (size_t i = 0; i < n; ++i)
        to[i] = 0xFF000000u | (uint32_t{from[i * 3 + 2]} << 16) | (uint32_t{from[i * 3 + 1]} << 8) | from[i * 3];
      return;
    case PixelFormat32bppRGB:
      for (size_t i = 0; i < n; ++i) {
        uint32_t c;
        std::memcpy(&c, from + i * 4, 4);
        to[i] = c | 0xFF000000u;
      }
      return;
    case PixelFormat32bppARGB: std::memcpy(to, from, n * 4); return;
    default: return;
  }
}

}  // namespace platform::imaging
