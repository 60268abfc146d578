// The fixed pixel conversions of GDI. Values are in the layout's own form:
// 16-bit pixels as they are stored, 24-bit colours as 0x00RRGGBB.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

namespace platform::gdi {

// Converts single pixel values between two 16-bit layouts and 24-bit colour by shifts and masks,
// with no state. ConvertPixel picks the direct function for a pair of layouts; a COLORREF goes
// through ColorRefTo888 first, because its red sits in the low byte. Narrowing drops low bits and
// widening refills them from the high ones, so a 16-bit pixel widened to 24 bits and narrowed back
// is unchanged.
enum class PixelLayout : uint8_t { Rgb565, Rgb555, Bgr24 };

inline uint32_t Rgb565To555(uint32_t p) { return ((p >> 1) & 0x7FE0u) | (p & 0x1Fu); }
// Green gains a low bit of 0, so white 0x7FFF becomes 0xFFDF, not 0xFFFF.
inline uint32_t Rgb555To565(uint32_t p) { return ((p & 0x7FE0u) << 1) | (p & 0x1Fu); }

// Repeating the top bits reaches both ends of the range: 31 gives 248 | 7 = 255, and 0 stays 0.
inline uint32_t Widen5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t Widen6(uint32_t v) { return (v << 2) | (v >> 4); }

inline uint32_t Rgb565To888(uint32_t p) {
  return (Widen5((p >> 11) & 31) << 16) | (Widen6((p >> 5) & 63) << 8) | Widen5(p & 31);
}
inline uint32_t Rgb555To888(uint32_t p) {
  return (Widen5((p >> 10) & 31) << 16) | (Widen5((p >> 5) & 31) << 8) | Widen5(p & 31);
}
inline uint32_t Rgb888To565(uint32_t c) {
  return (((c >> 19) & 31) << 11) | (((c >> 10) & 63) << 5) | ((c >> 3) & 31);
}
inline uint32_t Rgb888To555(uint32_t c) {
  return (((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31);
}

inline uint32_t ColorRefTo888(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

inline uint32_t ConvertPixel(uint32_t p, PixelLayout from, PixelLayout to) {
  if (from == to) return p;
  switch (from) {
    case PixelLayout::Rgb565: return to == PixelLayout::Rgb555 ? Rgb565To555(p) : Rgb565To888(p);
    case PixelLayout::Rgb555: return to == PixelLayout::Rgb565 ? Rgb555To565(p) : Rgb555To888(p);
    case PixelLayout::Bgr24: return to == PixelLayout::Rgb565 ? Rgb888To565(p) : Rgb888To555(p);
  }
  return p;
}

// A COLORREF in a layout's form (narrowing truncates).
inline uint32_t ColorRefToLayout(COLORREF c, PixelLayout to) {
  return ConvertPixel(ColorRefTo888(c), PixelLayout::Bgr24, to);
}

}  // namespace platform::gdi
