// The pixel arithmetic of the Display's 16-bit format (RGB565 or RGB555): the
// spread form that lays the three channels apart in 32 bits, the one blend
// formula of the library, darkening toward black, and colour packing. Drawing
// loops use the raw forms with the shift and mask read once from the Display.
#pragma once

#include <cstdint>

#include "library/display.h"

// spread(p) = (p | p << S) & M
inline uint32_t SpreadPixel(uint32_t p, uint32_t shift, uint32_t mask) { return (p | (p << shift)) & mask; }

// fold(r) = the low 16 bits of (r | r >> S)
inline uint16_t FoldPixel(uint32_t r, uint32_t shift) { return static_cast<uint16_t>(r | (r >> shift)); }

// d toward s by w/32, in unsigned 32-bit arithmetic with wrap-around.
inline uint16_t BlendPixel(uint32_t d, uint32_t s, uint32_t w, uint32_t shift, uint32_t mask) {
  uint32_t qd = SpreadPixel(d, shift, mask);
  uint32_t qs = SpreadPixel(s, shift, mask);
  return FoldPixel((qd + (((qs - qd) * w) >> 5)) & mask, shift);
}

// p toward black: p × w/32.
inline uint16_t ScalePixel(uint32_t p, uint32_t w, uint32_t shift, uint32_t mask) {
  return FoldPixel(((SpreadPixel(p, shift, mask) * w) >> 5) & mask, shift);
}

inline uint16_t Blend(const Display* display, uint16_t destination, uint16_t source, uint32_t weight) {
  return BlendPixel(destination, source, weight, display->formatShift, display->spreadMask);
}

inline uint16_t Scale(const Display* display, uint16_t pixel, uint32_t weight) {
  return ScalePixel(pixel, weight, display->formatShift, display->spreadMask);
}

// Channels 0 to 255: 5 bits of red at redShift, green without its greenDrop low bits at 5,
// 5 bits of blue; each shifted channel cut to 8 bits, the result to 16 bits.
inline uint16_t PackColor(const Display* display, int32_t red, int32_t green, int32_t blue) {
  uint32_t r = static_cast<uint32_t>(red >> 3) & 0xFF;
  uint32_t g = static_cast<uint32_t>(green >> display->greenDrop) & 0xFF;
  uint32_t b = static_cast<uint32_t>(blue >> 3) & 0xFF;
  return static_cast<uint16_t>((r << display->redShift) | (g << 5) | b);
}
