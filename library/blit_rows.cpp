// The blitters' row loops.
#include "library/blit_rows.h"

#include <cstring>

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones) && !defined(__SANITIZE_ADDRESS__)
#define KELO_HOT_LOOP __attribute__((target_clones("avx2", "sse4.2", "default")))
#endif
#endif
#ifndef KELO_HOT_LOOP
#define KELO_HOT_LOOP
#endif

namespace {

// The blend formula of the library, d toward s by w (0..32), in unsigned 32-bit arithmetic.
inline uint16_t Mix(uint32_t d, uint32_t s, uint32_t w, uint32_t shift, uint32_t mask) {
  uint32_t qd = (d | (d << shift)) & mask;
  uint32_t qs = (s | (s << shift)) & mask;
  uint32_t r = (qd + (((qs - qd) * w) >> 5)) & mask;
  return static_cast<uint16_t>(r | (r >> shift));
}

inline uint32_t AlphaWeight(uint32_t a, uint32_t opacity) {
  uint32_t w = (a * opacity) >> 5;
  return w > 32 ? 32 : w;
}

}  // namespace

void CopyRow(uint16_t* d, const uint16_t* s, size_t n) { std::memmove(d, s, n * 2); }

KELO_HOT_LOOP void BlendRow(uint16_t* d, const uint16_t* s, size_t n, uint32_t weight, PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) d[i] = Mix(d[i], s[i], weight, shift, mask);
}

KELO_HOT_LOOP void KeyCopyRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key) {
  for (size_t i = 0; i < n; ++i) d[i] = s[i] == key ? d[i] : s[i];
}

KELO_HOT_LOOP void KeyBlendRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key, uint32_t weight,
                               PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) d[i] = Mix(d[i], s[i], s[i] == key ? 0 : weight, shift, mask);
}

KELO_HOT_LOOP void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity,
                            PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) d[i] = Mix(d[i], s[i], AlphaWeight(a[i], opacity), shift, mask);
}

KELO_HOT_LOOP void KeyAlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint16_t key,
                               uint32_t opacity, PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) d[i] = Mix(d[i], s[i], s[i] == key ? 0 : AlphaWeight(a[i], opacity), shift, mask);
}

KELO_HOT_LOOP void AlphaOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, const uint8_t* a, size_t n,
                                     uint32_t opacity, PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) {
    uint32_t w = AlphaWeight(a[i], opacity);
    d[i] = Mix(d[i], s[i], w, shift, mask);
    da[i] = static_cast<uint8_t>(w ? w : da[i]);
  }
}

KELO_HOT_LOOP void KeyOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, size_t n, uint16_t key,
                                   uint32_t opacity, PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) {
    uint32_t w = s[i] == key ? 0 : opacity;
    d[i] = Mix(d[i], s[i], w, shift, mask);
    da[i] = static_cast<uint8_t>(w ? w : da[i]);
  }
}

void FillRow(uint16_t* d, size_t n, uint16_t colour) {
  for (size_t i = 0; i < n; ++i) d[i] = colour;
}

KELO_HOT_LOOP void BlendFillRow(uint16_t* d, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f) {
  const uint32_t shift = f.shift, mask = f.mask;
  for (size_t i = 0; i < n; ++i) d[i] = Mix(d[i], colour, weight, shift, mask);
}

void CopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss) *d = *s;
}

void BlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint32_t weight,
                  PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss) *d = Mix(*d, *s, weight, f.shift, f.mask);
}

void KeyCopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss)
    if (*s != key) *d = *s;
}

void KeyBlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key,
                     uint32_t weight, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss)
    if (*s != key) *d = Mix(*d, *s, weight, f.shift, f.mask);
}

void AlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                  uint32_t opacity, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss, a += ss) *d = Mix(*d, *s, AlphaWeight(*a, opacity), f.shift, f.mask);
}

void KeyAlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                     uint16_t key, uint32_t opacity, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss, a += ss)
    if (*s != key) *d = Mix(*d, *s, AlphaWeight(*a, opacity), f.shift, f.mask);
}

void FillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour) {
  for (size_t i = 0; i < n; ++i, d += ds) *d = colour;
}

void BlendFillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds) *d = Mix(*d, colour, weight, f.shift, f.mask);
}
