// The blitters' row loops.
//
// GCC vectorises loops only at -O3 (at -O2 its cost model takes none of these), so this file
// asks for -O3 whatever the build type; clang vectorises them at -O2 already.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

#include "library/blit_rows.h"

#include <cstring>
#include <type_traits>

#include "library/pixel_format.h"

// Multiversioning with GCC on x86-64, the compiler of the programs. Left out under
// AddressSanitizer (the clones' resolvers run at load time, before its runtime is set up)
// and with clang, whose version here leaves the clones of C++ functions unresolved at link
// time (the fuzzers are built with it).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__has_attribute)
#if __has_attribute(target_clones) && !defined(__SANITIZE_ADDRESS__)
#define KELO_HOT_LOOP __attribute__((target_clones("avx2", "sse4.2", "default")))
#endif
#endif
#ifndef KELO_HOT_LOOP
#define KELO_HOT_LOOP
#endif

namespace {

// The blend formula of the library, d toward s by w (0..32), worked out channel by channel in
// 16-bit lanes. The spread form lays the channels at least five bits apart, and a weight of
// at most 32 moves a channel's product by at most five bits, so no borrow or carry reaches a
// neighbouring channel's result: each channel comes out as c_d + floor((c_s - c_d) * w / 32),
// exactly the spread form's value (the tests compare the two on every case). Sixteen pixels fit
// a vector this way, eight in the spread form's 32-bit lanes.
template <int kRedShift>
inline uint16_t Mix(uint16_t d, uint16_t s, uint16_t w) {
  constexpr uint16_t kGreen = kRedShift == 11 ? 63 : 31;
  const int16_t db = int16_t(d & 31), sb = int16_t(s & 31);
  const int16_t dg = int16_t((d >> 5) & kGreen), sg = int16_t((s >> 5) & kGreen);
  const int16_t dr = int16_t((d >> kRedShift) & 31), sr = int16_t((s >> kRedShift) & 31);
  const int16_t b = int16_t(db + (int16_t((sb - db) * w) >> 5));
  const int16_t g = int16_t(dg + (int16_t((sg - dg) * w) >> 5));
  const int16_t r = int16_t(dr + (int16_t((sr - dr) * w) >> 5));
  return uint16_t((r << kRedShift) | (g << 5) | b);
}

// (alpha x opacity) >> 5, at most 32. The product (at most 255 x 32) fits 16 bits, and saying
// so keeps the vectorised loop in 16-bit lanes. At opacity 32 the weight is the alpha itself.
template <bool kOpaque>
inline uint16_t AlphaWeight(uint8_t a, uint16_t opacity) {
  const uint16_t w = kOpaque ? uint16_t(a) : uint16_t(uint16_t(a * opacity) >> 5);
  return w > 32 ? 32 : w;
}

// Runs `body` with "the opacity is 32" as a constant: the usual case of pictures with an alpha
// plane, whose loop then needs no multiplication for the weight.
template <typename Body>
inline void ForOpacity(uint16_t opacity, Body body) {
  if (opacity >= 32)
    body(std::true_type{});
  else
    body(std::false_type{});
}

// Runs `body` with the pixel format's red position as a constant, so that each format gets
// its own vectorised loop.
template <typename Body>
inline void ForFormat(PixelFormatConstants f, Body body) {
  if (f.shift == 16)
    body(std::integral_constant<int, 11>{});
  else
    body(std::integral_constant<int, 10>{});
}

}  // namespace

void CopyRow(uint16_t* d, const uint16_t* s, size_t n) { std::memmove(d, s, n * 2); }

KELO_HOT_LOOP void BlendRow(uint16_t* d, const uint16_t* s, size_t n, uint32_t weight, PixelFormatConstants f) {
  const uint16_t w = uint16_t(weight);
  ForFormat(f, [&](auto rs) {
    for (size_t i = 0; i < n; ++i) d[i] = Mix<rs>(d[i], s[i], w);
  });
}

KELO_HOT_LOOP void KeyCopyRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key) {
  for (size_t i = 0; i < n; ++i) d[i] = s[i] == key ? d[i] : s[i];
}

KELO_HOT_LOOP void KeyBlendRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key, uint32_t weight,
                               PixelFormatConstants f) {
  const uint16_t w = uint16_t(weight);
  ForFormat(f, [&](auto rs) {
    for (size_t i = 0; i < n; ++i) d[i] = Mix<rs>(d[i], s[i], uint16_t(s[i] == key ? 0 : w));
  });
}

KELO_HOT_LOOP void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity,
                            PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) {
    ForOpacity(op, [&](auto opaque) {
      for (size_t i = 0; i < n; ++i) d[i] = Mix<rs>(d[i], s[i], AlphaWeight<opaque>(a[i], op));
    });
  });
}

KELO_HOT_LOOP void KeyAlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint16_t key,
                               uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) {
    ForOpacity(op, [&](auto opaque) {
      for (size_t i = 0; i < n; ++i) {
        const uint16_t w = AlphaWeight<opaque>(a[i], op);
        d[i] = Mix<rs>(d[i], s[i], uint16_t(s[i] == key ? 0 : w));
      }
    });
  });
}

KELO_HOT_LOOP void AlphaOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, const uint8_t* a, size_t n,
                                     uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) {
    ForOpacity(op, [&](auto opaque) {
      for (size_t i = 0; i < n; ++i) {
        const uint16_t w = AlphaWeight<opaque>(a[i], op);
        d[i] = Mix<rs>(d[i], s[i], w);
        da[i] = uint8_t(w ? w : da[i]);
      }
    });
  });
}

KELO_HOT_LOOP void KeyOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, size_t n, uint16_t key,
                                   uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) {
    for (size_t i = 0; i < n; ++i) {
      const uint16_t w = uint16_t(s[i] == key ? 0 : op);
      d[i] = Mix<rs>(d[i], s[i], w);
      da[i] = uint8_t(w ? w : da[i]);
    }
  });
}

void FillRow(uint16_t* d, size_t n, uint16_t colour) {
  for (size_t i = 0; i < n; ++i) d[i] = colour;
}

KELO_HOT_LOOP void BlendFillRow(uint16_t* d, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f) {
  const uint16_t w = uint16_t(weight);
  ForFormat(f, [&](auto rs) {
    for (size_t i = 0; i < n; ++i) d[i] = Mix<rs>(d[i], colour, w);
  });
}

void CopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss) *d = *s;
}

void BlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint32_t weight,
                  PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss) *d = BlendPixel(*d, *s, weight, f.shift, f.mask);
}

void KeyCopyStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss)
    if (*s != key) *d = *s;
}

void KeyBlendStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, ptrdiff_t ss, size_t n, uint16_t key,
                     uint32_t weight, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss)
    if (*s != key) *d = BlendPixel(*d, *s, weight, f.shift, f.mask);
}

void AlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                  uint32_t opacity, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss, a += ss) *d = BlendPixel(*d, *s, AlphaWeight<false>(*a, uint16_t(opacity)), f.shift, f.mask);
}

void KeyAlphaStrided(uint16_t* d, ptrdiff_t ds, const uint16_t* s, const uint8_t* a, ptrdiff_t ss, size_t n,
                     uint16_t key, uint32_t opacity, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds, s += ss, a += ss)
    if (*s != key) *d = BlendPixel(*d, *s, AlphaWeight<false>(*a, uint16_t(opacity)), f.shift, f.mask);
}

void FillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour) {
  for (size_t i = 0; i < n; ++i, d += ds) *d = colour;
}

void BlendFillStrided(uint16_t* d, ptrdiff_t ds, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f) {
  for (size_t i = 0; i < n; ++i, d += ds) *d = BlendPixel(*d, colour, weight, f.shift, f.mask);
}
