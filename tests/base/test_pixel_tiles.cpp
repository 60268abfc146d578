// The transposed, reversed and turned copies of pixel blocks against their plain definitions,
// at sizes that are whole register blocks, that leave edges over, and that are smaller than
// one block, for 16-bit pixels and 8-bit values.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/pixels/pixel_tiles.h"

namespace {

struct BlockSize {
  size_t rows, columns;
};
const BlockSize kSizes[] = {{8, 8}, {16, 24}, {13, 21}, {3, 5}, {1, 1}, {128, 32}, {9, 7}, {7, 9}};

template <typename T>
std::vector<T> Numbered(size_t count, uint32_t seed) {
  std::vector<T> v(count);
  uint32_t state = seed;
  for (T& x : v) {
    state = state * 1664525u + 1013904223u;
    x = static_cast<T>(state >> 13);
  }
  return v;
}

// The source block sits `pad` values into rows `step` long, so that a transpose reading past
// its block would pick up values the definition does not.
template <typename T, typename Transpose>
void CheckTranspose(Transpose transpose) {
  for (const BlockSize& size : kSizes)
    for (bool reversed : {false, true}) {
      const size_t step = size.columns + 5, pad = 2;
      const std::vector<T> source = Numbered<T>(size.rows * step + pad, uint32_t(size.rows * 31 + size.columns));
      const ptrdiff_t outStep = ptrdiff_t(size.rows) + 3;
      std::vector<T> out(size_t(outStep) * size.columns, T(0xA5)), want = out;
      for (size_t c = 0; c < size.columns; ++c)
        for (size_t j = 0; j < size.rows; ++j)
          want[c * size_t(outStep) + (reversed ? size.rows - 1 - j : j)] = source[pad + j * step + c];
      transpose(source.data() + pad, ptrdiff_t(step), size.rows, size.columns, out.data(), outStep, reversed);
      ASSERT_EQ(out, want) << size.rows << " x " << size.columns << " reversed " << reversed;
    }
}

}  // namespace

TEST(PixelTiles, TransposedPixelsAreTheColumnsInOrderOrReversed) { CheckTranspose<uint16_t>(base::TransposePixels); }

TEST(PixelTiles, TransposedBytesAreTheColumnsInOrderOrReversed) { CheckTranspose<uint8_t>(base::TransposeBytes); }

TEST(PixelTiles, ReversedRunsEndWithTheFirstValue) {
  for (size_t n : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(21), size_t(64), size_t(515)}) {
    const std::vector<uint16_t> pixels = Numbered<uint16_t>(n, 7);
    const std::vector<uint8_t> bytes = Numbered<uint8_t>(n, 9);
    std::vector<uint16_t> outPixels(n);
    std::vector<uint8_t> outBytes(n);
    base::ReversePixels(outPixels.data(), pixels.data(), n);
    base::ReverseBytes(outBytes.data(), bytes.data(), n);
    EXPECT_EQ(outPixels, std::vector<uint16_t>(pixels.rbegin(), pixels.rend())) << n;
    EXPECT_EQ(outBytes, std::vector<uint8_t>(bytes.rbegin(), bytes.rend())) << n;
  }
}

// Every turn of a block, as the screen copies make them: (column i, row j) of the source at
// out + i * columnStep + j * rowStep, the output's origin placed where the turn starts.
TEST(PixelTiles, TurnedCopiesPutEveryPixelInItsPlace) {
  for (const BlockSize& size : {BlockSize{300, 37}, BlockSize{21, 13}, BlockSize{8, 8}})
    for (int degrees : {0, 90, 180, 270}) {
      const size_t rows = size.rows, columns = size.columns;
      const std::vector<uint16_t> source = Numbered<uint16_t>(rows * columns, uint32_t(degrees + 1));
      // The turned block is columns x rows for a quarter turn, rows x columns otherwise.
      const bool quarter = degrees == 90 || degrees == 270;
      const size_t outWidth = quarter ? rows : columns, outHeight = quarter ? columns : rows;
      ptrdiff_t columnStep = 1, rowStep = ptrdiff_t(outWidth), origin = 0;
      if (degrees == 90) columnStep = ptrdiff_t(outWidth), rowStep = -1, origin = ptrdiff_t(outWidth - 1);
      if (degrees == 180)
        columnStep = -1, rowStep = -ptrdiff_t(outWidth), origin = ptrdiff_t(outWidth * outHeight - 1);
      if (degrees == 270) columnStep = -ptrdiff_t(outWidth), rowStep = 1, origin = ptrdiff_t((outHeight - 1) * outWidth);
      std::vector<uint16_t> out(outWidth * outHeight, 0), want(out.size(), 0);
      for (size_t j = 0; j < rows; ++j)
        for (size_t i = 0; i < columns; ++i)
          want[size_t(origin + ptrdiff_t(i) * columnStep + ptrdiff_t(j) * rowStep)] = source[j * columns + i];
      base::CopyPixelsTurned(source.data(), ptrdiff_t(columns), rows, columns, out.data() + origin, columnStep,
                             rowStep);
      ASSERT_EQ(out, want) << rows << " x " << columns << " at " << degrees;
    }
}
