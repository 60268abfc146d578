// Transposed and reversed copies of pixel blocks, 8 x 8 at a time in SSE2 registers where
// the machine has them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O3")
#endif

#include "base/pixels/pixel_tiles.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KELO_PIXEL_TILES_SSE2 1
#endif

namespace base {
namespace {

// The block size of the register transposes, and the rows of a strip of CopyPixelsTurned:
// 128 rows of 8 columns read from the source stay in the first-level cache while their
// columns are written out.
constexpr size_t kBlock = 8;
constexpr size_t kStripRows = 128;

template <typename T>
void TransposeScalar(const T* s, ptrdiff_t step, size_t rows, size_t columns, T* out, ptrdiff_t outStep,
                     bool reversed) {
  for (size_t j = 0; j < rows; ++j) {
    const T* row = s + ptrdiff_t(j) * step;
    const size_t at = reversed ? rows - 1 - j : j;
    for (size_t c = 0; c < columns; ++c) out[ptrdiff_t(c) * outStep + ptrdiff_t(at)] = row[c];
  }
}

#ifdef KELO_PIXEL_TILES_SSE2

// Rows r[0..7] of eight 16-bit values each become columns: c[k] holds value k of every row,
// row 0 first.
inline void Transpose8x8(__m128i r[8]) {
  const __m128i t0 = _mm_unpacklo_epi16(r[0], r[1]), t1 = _mm_unpackhi_epi16(r[0], r[1]);
  const __m128i t2 = _mm_unpacklo_epi16(r[2], r[3]), t3 = _mm_unpackhi_epi16(r[2], r[3]);
  const __m128i t4 = _mm_unpacklo_epi16(r[4], r[5]), t5 = _mm_unpackhi_epi16(r[4], r[5]);
  const __m128i t6 = _mm_unpacklo_epi16(r[6], r[7]), t7 = _mm_unpackhi_epi16(r[6], r[7]);
  const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
  const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
  const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
  const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
  r[0] = _mm_unpacklo_epi64(u0, u4);
  r[1] = _mm_unpackhi_epi64(u0, u4);
  r[2] = _mm_unpacklo_epi64(u1, u5);
  r[3] = _mm_unpackhi_epi64(u1, u5);
  r[4] = _mm_unpacklo_epi64(u2, u6);
  r[5] = _mm_unpackhi_epi64(u2, u6);
  r[6] = _mm_unpacklo_epi64(u3, u7);
  r[7] = _mm_unpackhi_epi64(u3, u7);
}

// The same for eight rows of eight bytes (in the low halves): columns come out two to a
// register, column 2k in the low half of c[k] and 2k + 1 in its high half.
inline void TransposeBytes8x8(const __m128i r[8], __m128i c[4]) {
  const __m128i t0 = _mm_unpacklo_epi8(r[0], r[1]), t1 = _mm_unpacklo_epi8(r[2], r[3]);
  const __m128i t2 = _mm_unpacklo_epi8(r[4], r[5]), t3 = _mm_unpacklo_epi8(r[6], r[7]);
  const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
  const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
  c[0] = _mm_unpacklo_epi32(u0, u2);
  c[1] = _mm_unpackhi_epi32(u0, u2);
  c[2] = _mm_unpacklo_epi32(u1, u3);
  c[3] = _mm_unpackhi_epi32(u1, u3);
}

// One 8 x 8 block through the registers, its rows loaded in the order in which they are to
// come out (last row first when reversed) from row `first` of the source on, so that a
// transposed register is a run as it is stored.
void TransposeBlock(const uint16_t* s, ptrdiff_t step, size_t first, bool reversed, uint16_t* out, ptrdiff_t outStep) {
  __m128i r[8];
  for (size_t k = 0; k < kBlock; ++k) {
    const size_t row = reversed ? first + kBlock - 1 - k : first + k;
    r[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + ptrdiff_t(row) * step));
  }
  Transpose8x8(r);
  for (size_t k = 0; k < kBlock; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ptrdiff_t(k) * outStep), r[k]);
}

void TransposeBlock(const uint8_t* s, ptrdiff_t step, size_t first, bool reversed, uint8_t* out, ptrdiff_t outStep) {
  __m128i r[8], t[4];
  for (size_t k = 0; k < kBlock; ++k) {
    const size_t row = reversed ? first + kBlock - 1 - k : first + k;
    r[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + ptrdiff_t(row) * step));
  }
  TransposeBytes8x8(r, t);
  for (size_t k = 0; k < 4; ++k) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + ptrdiff_t(2 * k) * outStep), t[k]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + ptrdiff_t(2 * k + 1) * outStep), _mm_unpackhi_epi64(t[k], t[k]));
  }
}

// Whole blocks through the registers. With at least a block each way, the edges that are no
// whole block are one more block ending at the last row or column, which writes again some of
// what the blocks before it wrote, with the same values; otherwise they go value by value.
template <typename T>
void TransposeBlocks(const T* s, ptrdiff_t step, size_t rows, size_t columns, T* out, ptrdiff_t outStep,
                     bool reversed) {
  if (rows >= kBlock && columns >= kBlock) {
    for (size_t j = 0; j < rows; j += kBlock) {
      const size_t row = std::min(j, rows - kBlock);
      const size_t at = reversed ? rows - kBlock - row : row;
      for (size_t c = 0; c < columns; c += kBlock) {
        const size_t column = std::min(c, columns - kBlock);
        TransposeBlock(s + ptrdiff_t(column), step, row, reversed, out + ptrdiff_t(column) * outStep + ptrdiff_t(at),
                       outStep);
      }
    }
    return;
  }
  const size_t wholeRows = rows - rows % kBlock, wholeColumns = columns - columns % kBlock;
  for (size_t j = 0; j < wholeRows; j += kBlock) {
    const size_t at = reversed ? rows - kBlock - j : j;
    for (size_t c = 0; c < wholeColumns; c += kBlock)
      TransposeBlock(s + ptrdiff_t(c), step, j, reversed, out + ptrdiff_t(c) * outStep + ptrdiff_t(at), outStep);
  }
  if (wholeColumns < columns)
    TransposeScalar(s + wholeColumns, step, rows, columns - wholeColumns, out + ptrdiff_t(wholeColumns) * outStep,
                    outStep, reversed);
  if (wholeRows < rows) {
    // The last rows: their runs' places in the output are the first ones when reversed.
    const ptrdiff_t at = reversed ? 0 : ptrdiff_t(wholeRows);
    TransposeScalar(s + ptrdiff_t(wholeRows) * step, step, rows - wholeRows, wholeColumns, out + at, outStep,
                    reversed);
  }
}

// The values of a register in reverse order: eight 16-bit ones, or sixteen bytes.
inline __m128i Reversed(__m128i v, uint16_t) {
  v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
  v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
}

inline __m128i Reversed(__m128i v, uint8_t) {
  v = Reversed(v, uint16_t{});
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

#endif

// The transposes by register blocks where the machine has them, value by value otherwise.
template <typename T>
void Transpose(const T* source, ptrdiff_t sourceStep, size_t rows, size_t columns, T* out, ptrdiff_t outStep,
               bool reversed) {
#ifdef KELO_PIXEL_TILES_SSE2
  TransposeBlocks(source, sourceStep, rows, columns, out, outStep, reversed);
#else
  TransposeScalar(source, sourceStep, rows, columns, out, outStep, reversed);
#endif
}

// out[i] = source[n - 1 - i], a register at a time where the machine has them.
template <typename T>
void ReverseRun(T* __restrict out, const T* __restrict source, size_t n) {
  size_t i = 0;
#ifdef KELO_PIXEL_TILES_SSE2
  constexpr size_t kLanes = 16 / sizeof(T);
  for (; i + kLanes <= n; i += kLanes) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + n - kLanes - i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), Reversed(v, T{}));
  }
  // The last few of a run of at least a register: one register ending at the run's end,
  // which writes again some of what the loop wrote, with the same values.
  if (i < n && n >= kLanes) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - kLanes), Reversed(v, T{}));
    return;
  }
#endif
  for (; i < n; ++i) out[i] = source[n - 1 - i];
}

}  // namespace

void TransposePixels(const uint16_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint16_t* out,
                     ptrdiff_t outStep, bool reversed) {
  Transpose(source, sourceStep, rows, columns, out, outStep, reversed);
}

void TransposeBytes(const uint8_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint8_t* out,
                    ptrdiff_t outStep, bool reversed) {
  Transpose(source, sourceStep, rows, columns, out, outStep, reversed);
}

void ReversePixels(uint16_t* out, const uint16_t* source, size_t n) { ReverseRun(out, source, n); }

void ReverseBytes(uint8_t* out, const uint8_t* source, size_t n) { ReverseRun(out, source, n); }

void CopyPixelsTurned(const uint16_t* source, ptrdiff_t sourceStep, size_t rows, size_t columns, uint16_t* out,
                      ptrdiff_t outColumnStep, ptrdiff_t outRowStep) {
  if (outRowStep == 1 || outRowStep == -1) {
    // Each source column is a run of the output: transposed a strip of rows at a time. With
    // the runs going backwards, a strip's runs end where the strip before them began.
    const bool reversed = outRowStep == -1;
    for (size_t j = 0; j < rows; j += kStripRows) {
      const size_t n = std::min(kStripRows, rows - j);
      uint16_t* first = out + (reversed ? -ptrdiff_t(j + n - 1) : ptrdiff_t(j));
      TransposePixels(source + ptrdiff_t(j) * sourceStep, sourceStep, n, columns, first, outColumnStep, reversed);
    }
    return;
  }
  if (outColumnStep == 1 || outColumnStep == -1) {
    for (size_t j = 0; j < rows; ++j) {
      const uint16_t* row = source + ptrdiff_t(j) * sourceStep;
      uint16_t* to = out + ptrdiff_t(j) * outRowStep;
      if (outColumnStep == 1)
        std::memcpy(to, row, columns * 2);
      else
        ReversePixels(to - ptrdiff_t(columns - 1), row, columns);
    }
    return;
  }
  for (size_t j = 0; j < rows; ++j)
    for (size_t i = 0; i < columns; ++i)
      out[ptrdiff_t(i) * outColumnStep + ptrdiff_t(j) * outRowStep] = source[ptrdiff_t(j) * sourceStep + ptrdiff_t(i)];
}

}  // namespace base
