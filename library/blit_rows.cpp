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

#include "base/pixels/hot_loops.h"
#include "library/pixel_format.h"

namespace {

// The blend formula of the library, d toward s by w (0..32), worked out channel by channel in
// 16-bit lanes. The spread form lays the channels at least five bits apart, and a weight of
// at most 32 moves a channel's product by at most five bits, so no borrow or carry reaches a
// neighbouring channel's result: each channel comes out as c_d + floor((c_s - c_d) * w / 32),
// exactly the spread form's value (the tests compare the two on every case). Sixteen pixels fit
// a vector this way, eight in the spread form's 32-bit lanes.
template <int kRedShift>
KELO_INLINE uint16_t Mix(uint16_t d, uint16_t s, uint16_t w) {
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
KELO_INLINE uint16_t AlphaWeight(uint8_t a, uint16_t opacity) {
  const uint16_t w = kOpaque ? uint16_t(a) : uint16_t(uint16_t(a * opacity) >> 5);
  return w > 32 ? 32 : w;
}

// Runs `body` with "the opacity is 32" as a constant: the usual case of pictures with an alpha
// plane, whose loop then needs no multiplication for the weight.
template <typename Body>
KELO_INLINE void ForOpacity(uint16_t opacity, Body body) {
  if (opacity >= 32)
    body(std::true_type{});
  else
    body(std::false_type{});
}

// Runs `body` with the pixel format's red position as a constant, so that each format gets
// its own vectorised loop.
template <typename Body>
KELO_INLINE void ForFormat(PixelFormatConstants f, Body body) {
  if (f.shift == 16)
    body(std::integral_constant<int, 11>{});
  else
    body(std::integral_constant<int, 10>{});
}

// The block loops. Each works a row in blocks of a fixed count of pixels, 32 (16 for what is
// left), which the compiler turns into straight vector code (two AVX2 registers of 16-bit
// lanes a block of 32), without the overlap checks and the scalar remainder of a loop of any
// length; those cost more than the arithmetic on the short rows of icons and glyphs. Before
// the arithmetic a block of alpha values all 0 (or of pixels all the colour key) is passed
// over: pictures with an alpha plane are mostly transparent outside their shapes.
constexpr size_t kBlock = 32;
constexpr size_t kHalfBlock = kBlock / 2;

// Every alpha value of the B of the block 0: the block leaves the destination as it is.
template <size_t B>
KELO_INLINE bool AllTransparent(const uint8_t* a) {
  uint64_t w[B / 8];
  std::memcpy(w, a, sizeof w);
  uint64_t any = 0;
  for (uint64_t x : w) any |= x;
  return any == 0;
}

// Every pixel of the block the colour key: the keyed loops leave it out whole.
template <size_t B>
KELO_INLINE bool AllKey(const uint16_t* s, uint16_t key) {
  const uint64_t k = uint64_t(key) * 0x0001000100010001ull;
  uint64_t w[B / 4];
  std::memcpy(w, s, sizeof w);
  uint64_t other = 0;
  for (uint64_t x : w) other |= x ^ k;
  return other == 0;
}

// Runs block(B, d, s, a) over the n pixels, B (a std::integral_constant) pixels at a time,
// each call drawing the block at d in place; `a` is null for the loops without alpha. Each
// pixel's result depends on its own values only, so a row that is not a whole number of
// blocks ends with a block of its last pixels, drawn into a copy taken before the row is
// drawn and stored after it: the pixels it shares with the blocks before it come out the same
// twice. A row shorter than a half block goes through copies padded to one (the padding's
// alpha 0).
template <typename Block>
KELO_INLINE void ForBlocks(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, Block block) {
  constexpr std::integral_constant<size_t, kBlock> whole;
  constexpr std::integral_constant<size_t, kHalfBlock> half;
  if (n < kHalfBlock) {
    uint16_t dt[kHalfBlock] = {}, st[kHalfBlock] = {};
    uint8_t at[kHalfBlock] = {};
    std::memcpy(dt, d, n * 2);
    std::memcpy(st, s, n * 2);
    if (a) std::memcpy(at, a, n);
    block(half, dt, st, a ? at : nullptr);
    std::memcpy(d, dt, n * 2);
    return;
  }
  const size_t last = n - kHalfBlock;
  uint16_t tail[kHalfBlock];
  const bool overlaps = n % kHalfBlock != 0;
  if (overlaps) {
    std::memcpy(tail, d + last, sizeof tail);
    block(half, tail, s + last, a ? a + last : nullptr);
  }
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) block(whole, d + i, s + i, a ? a + i : nullptr);
  if (i + kHalfBlock <= n) block(half, d + i, s + i, a ? a + i : nullptr);
  if (overlaps) std::memcpy(d + last, tail, sizeof tail);
}

// As ForBlocks for the loops whose result is the source's alone, drawn into a destination
// apart from it (the copies blended on their way): a row that is not a whole number of blocks
// ends with a block of its last pixels drawn straight in place, as those it shares with the
// blocks before it come out the same again, without the copies before and after.
template <typename Block>
KELO_INLINE void ForBlocksFrom(uint16_t* d, const uint16_t* s, size_t n, Block block) {
  constexpr std::integral_constant<size_t, kBlock> whole;
  constexpr std::integral_constant<size_t, kHalfBlock> half;
  if (n < kHalfBlock) {
    ForBlocks(d, s, nullptr, n, block);
    return;
  }
  size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) block(whole, d + i, s + i, nullptr);
  if (i + kHalfBlock <= n) {
    block(half, d + i, s + i, nullptr);
    i += kHalfBlock;
  }
  if (i < n) block(half, d + n - kHalfBlock, s + n - kHalfBlock, nullptr);
}

template <int kRedShift, size_t B>
KELO_INLINE void MixBlock(uint16_t* __restrict d, const uint16_t* __restrict s, uint16_t w) {
  for (size_t i = 0; i < B; ++i) d[i] = Mix<kRedShift>(d[i], s[i], w);
}

template <int kRedShift, size_t B>
KELO_INLINE void KeyMixBlock(uint16_t* __restrict d, const uint16_t* __restrict s, uint16_t key, uint16_t w) {
  if (AllKey<B>(s, key)) return;
  for (size_t i = 0; i < B; ++i) d[i] = Mix<kRedShift>(d[i], s[i], uint16_t(s[i] == key ? 0 : w));
}

template <int kRedShift, bool kOpaque, size_t B>
KELO_INLINE void AlphaBlock(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict a,
                            uint16_t op) {
  if (AllTransparent<B>(a)) return;
  for (size_t i = 0; i < B; ++i) d[i] = Mix<kRedShift>(d[i], s[i], AlphaWeight<kOpaque>(a[i], op));
}

template <int kRedShift, bool kOpaque, size_t B>
KELO_INLINE void KeyAlphaBlock(uint16_t* __restrict d, const uint16_t* __restrict s, const uint8_t* __restrict a,
                               uint16_t key, uint16_t op) {
  if (AllTransparent<B>(a)) return;
  for (size_t i = 0; i < B; ++i) {
    const uint16_t w = AlphaWeight<kOpaque>(a[i], op);
    d[i] = Mix<kRedShift>(d[i], s[i], uint16_t(s[i] == key ? 0 : w));
  }
}

// The blend toward one colour, for BlendFillRow. With the colour and the weight fixed for the
// whole row, each channel's c_d + floor((c_s - c_d) * w / 32) is worked as the equal
// floor((c_d * (32 - w) + c_s * w) / 32), whose second term is a constant of the row: one
// multiplication, one addition and one shift a channel in unsigned 16-bit lanes, green kept
// in its place (at most 63 * 32 << 5 fits). The exact values of Mix.
template <int kRedShift>
struct FillMix {
  static constexpr uint16_t kGreen = kRedShift == 11 ? 0x7E0 : 0x3E0;
  uint16_t keep;  // 32 - w
  uint16_t blue;  // c_s * w of each channel, green in its place
  uint16_t green;
  uint16_t red;

  FillMix(uint16_t colour, uint16_t w)
      : keep(uint16_t(32 - w)),
        blue(uint16_t((colour & 31) * w)),
        green(uint16_t((colour & kGreen) * w)),
        red(uint16_t(((colour >> kRedShift) & 31) * w)) {}

  KELO_INLINE uint16_t operator()(uint16_t d) const {
    const uint16_t b = uint16_t(uint16_t((d & 31) * keep + blue) >> 5);
    const uint16_t g = uint16_t(uint16_t(uint16_t((d & kGreen) * keep + green) >> 5) & kGreen);
    const uint16_t r = uint16_t((uint16_t(((d >> kRedShift) & 31) * keep + red) & 0xFFE0) << (kRedShift - 5));
    return uint16_t(r | g | b);
  }
};

template <int kRedShift, size_t B>
KELO_INLINE void FillBlock(uint16_t* __restrict d, const FillMix<kRedShift>& mix) {
  for (size_t i = 0; i < B; ++i) d[i] = mix(d[i]);
}

template <int kRedShift, size_t B>
KELO_INLINE void FillFromBlock(uint16_t* __restrict d, const uint16_t* __restrict s, const FillMix<kRedShift>& mix) {
  for (size_t i = 0; i < B; ++i) d[i] = mix(s[i]);
}

}  // namespace

void CopyRow(uint16_t* d, const uint16_t* s, size_t n) { std::memmove(d, s, n * 2); }

// The rectangles: the format's and opacity's cases settled once, then row after row.
KELO_HOT_LOOP void BlendRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint32_t weight,
                             PixelFormatConstants f) {
  const uint16_t w = uint16_t(weight);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    for (size_t j = 0; j < r.rows; ++j, d += r.dStep, s += r.sStep)
      ForBlocks(d, s, nullptr, n, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t*) KELO_INLINE_LAMBDA {
        MixBlock<rs, b>(bd, bs, w);
      });
  });
}

KELO_HOT_LOOP void KeyCopyRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint16_t key) {
  for (size_t j = 0; j < r.rows; ++j, d += r.dStep, s += r.sStep)
    for (size_t i = 0; i < n; ++i) d[i] = s[i] == key ? d[i] : s[i];
}

KELO_HOT_LOOP void KeyBlendRect(const RectSteps& r, uint16_t* d, const uint16_t* s, size_t n, uint16_t key,
                                uint32_t weight, PixelFormatConstants f) {
  const uint16_t w = uint16_t(weight);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    for (size_t j = 0; j < r.rows; ++j, d += r.dStep, s += r.sStep)
      ForBlocks(d, s, nullptr, n, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t*) KELO_INLINE_LAMBDA {
        KeyMixBlock<rs, b>(bd, bs, key, w);
      });
  });
}

KELO_HOT_LOOP void AlphaRect(const RectSteps& r, uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n,
                             uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    ForOpacity(op, [&](auto opaque) KELO_INLINE_LAMBDA {
      for (size_t j = 0; j < r.rows; ++j, d += r.dStep, s += r.sStep, a += r.sStep)
        ForBlocks(d, s, a, n, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t* ba) KELO_INLINE_LAMBDA {
          AlphaBlock<rs, opaque, b>(bd, bs, ba, op);
        });
    });
  });
}

KELO_HOT_LOOP void KeyAlphaRect(const RectSteps& r, uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n,
                                uint16_t key, uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    ForOpacity(op, [&](auto opaque) KELO_INLINE_LAMBDA {
      for (size_t j = 0; j < r.rows; ++j, d += r.dStep, s += r.sStep, a += r.sStep)
        ForBlocks(d, s, a, n, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t* ba) KELO_INLINE_LAMBDA {
          KeyAlphaBlock<rs, opaque, b>(bd, bs, ba, key, op);
        });
    });
  });
}

void BlendRow(uint16_t* d, const uint16_t* s, size_t n, uint32_t weight, PixelFormatConstants f) {
  BlendRect({1, 0, 0}, d, s, n, weight, f);
}

void KeyCopyRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key) { KeyCopyRect({1, 0, 0}, d, s, n, key); }

void KeyBlendRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t key, uint32_t weight, PixelFormatConstants f) {
  KeyBlendRect({1, 0, 0}, d, s, n, key, weight, f);
}

void AlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint32_t opacity, PixelFormatConstants f) {
  AlphaRect({1, 0, 0}, d, s, a, n, opacity, f);
}

void KeyAlphaRow(uint16_t* d, const uint16_t* s, const uint8_t* a, size_t n, uint16_t key, uint32_t opacity,
                 PixelFormatConstants f) {
  KeyAlphaRect({1, 0, 0}, d, s, a, n, key, opacity, f);
}

KELO_HOT_LOOP void AlphaOntoAlphaRow(uint16_t* d, uint8_t* da, const uint16_t* s, const uint8_t* a, size_t n,
                                     uint32_t opacity, PixelFormatConstants f) {
  const uint16_t op = uint16_t(opacity);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    ForOpacity(op, [&](auto opaque) KELO_INLINE_LAMBDA {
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
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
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

KELO_HOT_LOOP void BlendFillRect(const RectSteps& r, uint16_t* d, size_t n, uint16_t colour, uint32_t weight,
                                 PixelFormatConstants f) {
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    const FillMix<rs> mix(colour, uint16_t(weight));
    // The fill reads no source: the padded copies serve as one.
    for (size_t j = 0; j < r.rows; ++j, d += r.dStep)
      ForBlocks(d, d, nullptr, n, [&](auto b, uint16_t* bd, const uint16_t*, const uint8_t*) KELO_INLINE_LAMBDA {
        FillBlock<rs, b>(bd, mix);
      });
  });
}

void BlendFillRow(uint16_t* d, size_t n, uint16_t colour, uint32_t weight, PixelFormatConstants f) {
  BlendFillRect({1, 0, 0}, d, n, colour, weight, f);
}

KELO_HOT_LOOP void BlendFillFromRow(uint16_t* d, const uint16_t* s, size_t n, uint16_t colour, uint32_t weight,
                                   PixelFormatConstants f) {
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    const FillMix<rs> mix(colour, uint16_t(weight));
    ForBlocksFrom(d, s, n, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t*) KELO_INLINE_LAMBDA {
      FillFromBlock<rs, b>(bd, bs, mix);
    });
  });
}

KELO_HOT_LOOP void BlendRunFromRect(const RectSteps& r, uint16_t* d, const uint16_t* under, const uint16_t* colours,
                                    size_t n, uint32_t weight, PixelFormatConstants f) {
  // The products of FillMix, one set a colour of the run, a chunk of the run at a time.
  constexpr size_t kChunk = 512;
  alignas(64) uint16_t blue[kChunk], green[kChunk], red[kChunk];
  const uint16_t w = uint16_t(weight), keep = uint16_t(32 - w);
  ForFormat(f, [&](auto rs) KELO_INLINE_LAMBDA {
    constexpr int kRedShift = rs;
    constexpr uint16_t kGreen = FillMix<kRedShift>::kGreen;
    for (size_t c = 0; c < n; c += kChunk) {
      const size_t m = n - c < kChunk ? n - c : kChunk;
      for (size_t i = 0; i < m; ++i) {
        const uint16_t colour = colours[c + i];
        blue[i] = uint16_t((colour & 31) * w);
        green[i] = uint16_t((colour & kGreen) * w);
        red[i] = uint16_t(((colour >> kRedShift) & 31) * w);
      }
      uint16_t* to = d + c;
      const uint16_t* from = under + c;
      const auto mixed = [&](uint16_t u, size_t i) KELO_INLINE_LAMBDA {
        const uint16_t b = uint16_t(uint16_t((u & 31) * keep + blue[i]) >> 5);
        const uint16_t g = uint16_t(uint16_t(uint16_t((u & kGreen) * keep + green[i]) >> 5) & kGreen);
        const uint16_t rd = uint16_t((uint16_t(((u >> kRedShift) & 31) * keep + red[i]) & 0xFFE0) << (kRedShift - 5));
        return uint16_t(rd | g | b);
      };
      for (size_t j = 0; j < r.rows; ++j, to += r.dStep, from += r.dStep) {
        if (m < kHalfBlock) {
          for (size_t i = 0; i < m; ++i) to[i] = mixed(from[i], i);
          continue;
        }
        // Blocks of the run as the other loops take them (the run's products indexed by the
        // block's place in the row, which its source pointer gives).
        const uint16_t* row = from;
        ForBlocksFrom(to, from, m, [&](auto b, uint16_t* bd, const uint16_t* bs, const uint8_t*) KELO_INLINE_LAMBDA {
          const size_t at = size_t(bs - row);
          for (size_t i = 0; i < b; ++i) bd[i] = mixed(bs[i], at + i);
        });
      }
    }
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
