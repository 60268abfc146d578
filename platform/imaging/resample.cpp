// Separable scaling in fixed point: each output sample is a weighted sum of
// source samples, the weights of one output summing to 1 << 14.
#include "platform/imaging/resample.h"

#include "platform/imaging/limits.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace platform::imaging {
namespace {

// Scales a part of a picture in two passes, first along the rows, then along the columns.
// ResamplePicture checks the arguments and turns a failed allocation into an HRESULT. Resample has
// BuildTaps work out, for each side, which source samples an output draws on and with what
// weights; it then applies the horizontal weights into a 16-bit buffer and the vertical ones from
// there into the output. The weights are computed in floating point once per output column or row,
// so the pixel loops use integers alone. Pictures with alpha are premultiplied on the way in and
// divided back at the end.
constexpr uint32_t kWeightBits = 14;
constexpr uint32_t kOne = 1u << kWeightBits;

// The weights of one axis, laid flat: output i reads count[i] samples from first[i] on, with
// weights from weights[offset[i]] on. Indices count from the start of the part, not of the
// picture.
struct Taps {
  std::vector<uint32_t> first;   // first source index of each output
  std::vector<uint32_t> count;   // number of source samples
  std::vector<uint32_t> offset;  // where its weights start in `weights`
  std::vector<uint16_t> weights;
};

void AddTap(Taps* t, uint32_t first, const std::vector<double>& w) {
  t->first.push_back(first);
  t->count.push_back(static_cast<uint32_t>(w.size()));
  t->offset.push_back(static_cast<uint32_t>(t->weights.size()));
  uint32_t sum = 0;
  for (size_t k = 0; k < w.size(); ++k) {
    uint32_t q = static_cast<uint32_t>(std::lround(w[k] * kOne));
    // Rounding can miss the total by a few units. Three equal shares of 5461.33 round to 5461
    // each, so the last becomes 16384 - 10922 = 5462, and a flat colour keeps its value.
    if (k + 1 == w.size()) q = kOne > sum ? kOne - sum : 0;  // the last weight makes the sum exact
    // Caps the running sum at kOne, which also bounds the accumulators of both passes.
    q = std::min(q, kOne - std::min(sum, kOne));
    sum += q;
    t->weights.push_back(static_cast<uint16_t>(q));
  }
}

// Weights of `to` outputs over `from` source samples.
void BuildTaps(uint32_t from, uint32_t to, Taps* t) {
  t->first.reserve(to);
  std::vector<double> w;
  if (from == to) {
    for (uint32_t i = 0; i < to; ++i) AddTap(t, i, {1.0});
    return;
  }
  if (to < from) {  // box: output i covers [i * from / to, (i + 1) * from / to)
    const double scale = static_cast<double>(from) / to;
    for (uint32_t i = 0; i < to; ++i) {
      double a = i * scale, b = (i + 1) * scale;
      uint32_t s = static_cast<uint32_t>(a);
      // The product in b can round to just above `from` for the last output; the bound keeps the
      // taps inside the part.
      uint32_t e = std::min(from, static_cast<uint32_t>(std::ceil(b)));
      w.clear();
      for (uint32_t k = s; k < e; ++k) {
        // The length of sample k that lies within [a, b). From 5 samples to 2, output 0 covers [0,
        // 2.5): samples 0 and 1 whole and half of sample 2, so its weights are 0.4, 0.4 and 0.2.
        double cover = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
        w.push_back(cover / scale);
      }
      AddTap(t, s, w);
    }
    return;
  }
  const double scale = static_cast<double>(from) / to;  // bilinear between sample centres
  for (uint32_t i = 0; i < to; ++i) {
    double c = (i + 0.5) * scale - 0.5;
    // From 2 samples to 4 the centres fall at -0.25, 0.25, 0.75 and 1.25; clamping to 0..1 makes
    // the outer outputs repeat the border sample instead of reading outside the part.
    c = std::clamp(c, 0.0, static_cast<double>(from - 1));
    uint32_t i0 = static_cast<uint32_t>(c);
    double f = c - i0;
    if (i0 + 1 >= from || f == 0.0)
      AddTap(t, i0, {1.0});
    else
      AddTap(t, i0, {1.0 - f, f});
  }
}

inline uint32_t Premultiply(uint32_t c) {
  uint32_t a = c >> 24;
  auto ch = [a](uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (ch((c >> 16) & 255) << 16) | (ch((c >> 8) & 255) << 8) | ch(c & 255);
}

inline uint32_t Unpremultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a == 0) return 0;
  // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
  auto ch = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
  return (a << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

HRESULT Resample(const Picture& src, const RECT& part, uint32_t width, uint32_t height, Picture* out) {
  const uint32_t pw = static_cast<uint32_t>(part.right - part.left);
  const uint32_t ph = static_cast<uint32_t>(part.bottom - part.top);
  Taps tx, ty;
  BuildTaps(pw, width, &tx);
  BuildTaps(ph, height, &ty);
  // The intermediate rows are bounded like a picture too.
  if (!WithinPixelLimit(uint64_t{width} * ph, 1)) return E_OUTOFMEMORY;
  // `out` must not be the source picture, since this frees its old pixels before the source is
  // read.
  HRESULT hr = AllocatePicture(out, width, height);
  if (FAILED(hr)) return hr;
  out->hasAlpha = src.hasAlpha;
  const bool premultiply = src.hasAlpha;

  // Horizontal pass into 16-bit samples (8-bit values times 256), four per pixel.
  std::vector<uint16_t> mid(static_cast<size_t>(width) * ph * 4);
  std::vector<uint32_t> row(pw);
  for (uint32_t y = 0; y < ph; ++y) {
    const uint32_t* s = src.Row(static_cast<uint32_t>(part.top) + y) + part.left;
    for (uint32_t x = 0; x < pw; ++x) row[x] = premultiply ? Premultiply(s[x]) : s[x];
    uint16_t* m = &mid[static_cast<size_t>(y) * width * 4];
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t acc[4] = {0, 0, 0, 0};
      const uint16_t* w = &tx.weights[tx.offset[x]];
      const uint32_t* p = &row[tx.first[x]];
      for (uint32_t k = 0; k < tx.count[x]; ++k) {
        uint32_t c = p[k];
        acc[0] += (c & 255) * w[k];
        acc[1] += ((c >> 8) & 255) * w[k];
        acc[2] += ((c >> 16) & 255) * w[k];
        acc[3] += (c >> 24) * w[k];
      }
      // Dropping 14 - 8 = 6 bits leaves the 8-bit value times 256; the largest, 255 * 16384 >> 6 =
      // 65280, still fits 16 bits.
      for (int c = 0; c < 4; ++c) m[x * 4 + c] = static_cast<uint16_t>(acc[c] >> (kWeightBits - 8));
    }
  }
  // Vertical pass back to 8 bits, rounded.
  constexpr uint32_t shift = kWeightBits + 8;
  // Half an output step, for rounding to nearest. The sums stay within 32 bits: 65280 * 16384 plus
  // this is about 1.07 billion.
  constexpr uint32_t half = 1u << (shift - 1);
  for (uint32_t y = 0; y < height; ++y) {
    uint32_t* o = out->Row(y);
    const uint16_t* w = &ty.weights[ty.offset[y]];
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t acc[4] = {0, 0, 0, 0};
      for (uint32_t k = 0; k < ty.count[y]; ++k) {
        const uint16_t* m = &mid[(static_cast<size_t>(ty.first[y] + k) * width + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += m[c] * uint32_t{w[k]};
      }
      uint32_t b = std::min<uint32_t>(255, (acc[0] + half) >> shift);
      uint32_t g = std::min<uint32_t>(255, (acc[1] + half) >> shift);
      uint32_t r = std::min<uint32_t>(255, (acc[2] + half) >> shift);
      uint32_t a = std::min<uint32_t>(255, (acc[3] + half) >> shift);
      o[x] = premultiply ? Unpremultiply(r, g, b, a) : (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
  return S_OK;
}

}  // namespace

HRESULT ResamplePicture(const Picture& source, const RECT& part, uint32_t width, uint32_t height, Picture* out) {
  if (width == 0 || height == 0 || !source.pixels || part.left < 0 || part.top < 0 ||
      part.right <= part.left || part.bottom <= part.top || static_cast<uint32_t>(part.right) > source.width ||
      static_cast<uint32_t>(part.bottom) > source.height)
    return E_INVALIDARG;
  try {
    return Resample(source, part, width, height, out);
  } catch (const std::bad_alloc&) {
    // The output may already be allocated when a later buffer throws, so it is emptied here rather
    // than left with unset pixels.
    out->pixels.reset();
    out->width = out->height = 0;
    return E_OUTOFMEMORY;
  }
}

}  // namespace platform::imaging
