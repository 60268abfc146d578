// BlurSurface against a window-by-window reference in both pixel formats: odd and
// even k, k of 1 and below, surfaces smaller than the window, capped channels,
// the border copied from the source, and the alpha plane.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/surface_transforms.h"
#include "tests/library/transform_fixtures.h"

namespace {

using transform_fixtures::FillRandom;
using transform_fixtures::FillStale;
using transform_fixtures::FormatDisplay;
using transform_fixtures::TestSurface;

// The blurred pixel at (x, y), summed window by window.
uint16_t ReferencePixel(const TestSurface& s, const Display& d, int k, int x, int y) {
  // The window spans 2r + 1 pixels each way, so an even k reads one more per side than k itself: k
  // = 4 reads 5 x 5. Callers must keep x and y at least r from every edge.
  int r = k >> 1;
  uint64_t b = 0, g = 0, red = 0;
  // Green has six bits in RGB565 and five in RGB555, so its maximum, 63 or 31, comes from the
  // display's mask.
  uint32_t greenMax = d.greenMask >> 5;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      uint16_t p = s.At(x + dx, y + dy);
      b += p & 31;
      g += (p >> 5) & greenMax;
      red += (p >> d.redShift) & 31;
    }
  // The divisor is k squared, not the number of pixels summed. For odd k the two agree; for even k
  // the quotient can exceed a channel's maximum.
  uint64_t n = static_cast<uint64_t>(k) * k;
  // Each channel is capped before it is shifted into place, or an excess would carry into the
  // channel above it.
  return static_cast<uint16_t>((std::min<uint64_t>(red / n, 31) << d.redShift) |
                               (std::min<uint64_t>(g / n, greenMax) << 5) | std::min<uint64_t>(b / n, 31));
}

// Same window and divisor as ReferencePixel, capped at 32: with k = 2, nine alphas of 32 sum to
// 288, and 288 / 4 = 72 becomes 32.
uint8_t ReferenceAlpha(const TestSurface& s, int k, int x, int y) {
  int r = k >> 1;
  uint64_t sum = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) sum += s.AlphaAt(x + dx, y + dy);
  return static_cast<uint8_t>(std::min<uint64_t>(sum / (static_cast<uint64_t>(k) * k), 32));
}

TEST(BlurSurface, MatchesTheWindowSumsOnATableOfSizes) {
  // With k = 8 the radius is 4, so only 16 x 9 has inner pixels, eight of them in row 4. The
  // smaller sizes come out as all border.
  const int sizes[][2] = {{1, 1}, {2, 3}, {3, 3}, {4, 4}, {5, 5}, {7, 5}, {16, 9}, {1, 12}};
  uint32_t seed = 10;
  for (bool rgb555 : {false, true}) {
    Display d = FormatDisplay(rgb555);
    for (bool alpha : {false, true})
      for (const auto& size : sizes)
        for (int k : {1, 2, 3, 4, 5, 8}) {
          int w = size[0], h = size[1], r = k >> 1;
          TestSurface source, blurred;
          FillRandom(&source.s, w, h, alpha, rgb555, seed++);
          // The destination is filled beforehand, so the checks below also show that its earlier
          // size and alpha plane do not survive the call.
          FillStale(&blurred.s);
          ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, k));
          ASSERT_EQ(blurred.s.width, w);
          ASSERT_EQ(blurred.s.height, h);
          if (!alpha) {
            EXPECT_EQ(blurred.s.alphaBytes, 0u);
            EXPECT_EQ(blurred.s.alpha, nullptr);
          }
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              // False for every pixel when a side is no longer than 2r; the whole result must then
              // equal the source's pixels.
              bool inner = x >= r && y >= r && x < w - r && y < h - r;
              std::string at = std::to_string(w) + "x" + std::to_string(h) + " k " + std::to_string(k) + " at " +
                               std::to_string(x) + "," + std::to_string(y);
              // The border keeps the source's pixels; its alpha is 0.
              ASSERT_EQ(blurred.At(x, y), inner ? ReferencePixel(source, d, k, x, y) : source.At(x, y)) << at;
              if (alpha) {
                ASSERT_EQ(blurred.AlphaAt(x, y), inner ? ReferenceAlpha(source, k, x, y) : 0) << at;
              }
            }
        }
  }
}

TEST(BlurSurface, ThreeAveragesAndOneCopies) {
  Display d = FormatDisplay(false);
  TestSurface source, blurred;
  ASSERT_TRUE(ReserveSurfacePixels(&source.s, 3, 3));
  source.s.width = source.s.height = 3;
  // Every value fits in the five blue bits, so red and green stay 0 and the whole pixel can be
  // compared with the blue average, 99 / 9 = 11.
  const uint16_t values[] = {0, 9, 18, 27, 31, 0, 2, 4, 8};  // blue only
  for (int i = 0; i < 9; ++i) source.s.pixels[i] = values[i];
  ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, 3));
  EXPECT_EQ(blurred.At(1, 1), (0 + 9 + 18 + 27 + 31 + 0 + 2 + 4 + 8) / 9);
  // The surface still holds the k = 3 result, so this copy has to replace it.
  ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, 1));
  EXPECT_EQ(blurred.Pixels(), source.Pixels());
}

TEST(BlurSurface, EvenWindowsOfWhiteStayWhite) {
  // With k = 2 the 3 x 3 window of 31s sums to 279, and 279 / 4 is 69: capped at 31 (and green
  // at its own maximum), so white stays white instead of spilling into the next channel.
  for (bool rgb555 : {false, true}) {
    Display d = FormatDisplay(rgb555);
    TestSurface source, blurred;
    uint16_t white = rgb555 ? 0x7FFF : 0xFFFF;
    ASSERT_TRUE(ReserveSurfacePixels(&source.s, 6, 5));
    source.s.width = 6;
    source.s.height = 5;
    for (int i = 0; i < 30; ++i) source.s.pixels[i] = white;
    // On 6 x 5 pixels k = 4 leaves just two inner pixels, (2, 2) and (3, 2). Their 25 values of 31
    // sum to 775, and 775 / 16 = 48 is capped at 31.
    for (int k : {2, 4}) {
      ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, k));
      for (uint16_t p : blurred.Pixels()) ASSERT_EQ(p, white) << rgb555 << " k " << k;
    }
  }
}

TEST(BlurSurface, KBelowOneCopiesTheSource) {
  // A shadow unit of font height / 12 is 0 below 12 pixels.
  Display d = FormatDisplay(false);
  for (int k : {0, -1, -50}) {
    for (bool alpha : {false, true}) {
      TestSurface source, blurred;
      FillRandom(&source.s, 5, 4, alpha, false, 77);
      FillStale(&blurred.s);
      ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, k));
      EXPECT_EQ(blurred.s.width, 5);
      EXPECT_EQ(blurred.Pixels(), source.Pixels());
      // Here the alpha plane is copied whole, whereas larger windows zero it along the border.
      EXPECT_EQ(blurred.Alpha(), source.Alpha());
    }
  }
}

// Both values of k halve to a radius of 2, so on 9 x 8 the inner pixels are x 2 to 6 and y 2 to 5.
TEST(BlurSurface, FourAndFiveLeaveABorderOfTwo) {
  Display d = FormatDisplay(false);
  for (int k : {4, 5}) {
    TestSurface source, blurred;
    FillRandom(&source.s, 9, 8, true, false, 12);
    ASSERT_TRUE(BlurSurface(&blurred.s, &d, &source.s, k));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 9; ++x) {
        bool border = x < 2 || y < 2 || x >= 7 || y >= 6;
        if (border) {
          EXPECT_EQ(blurred.AlphaAt(x, y), 0) << x << "," << y;
        }
      }
    // Guards against a plane left entirely at 0, which would pass the border checks; one nonzero
    // value of the two is enough.
    EXPECT_GT(blurred.AlphaAt(2, 2) + blurred.AlphaAt(4, 4), 0);
  }
}

TEST(BlurSurface, Refusals) {
  Display d = FormatDisplay(false);
  TestSurface empty, source, blurred;
  EXPECT_FALSE(BlurSurface(&blurred.s, &d, &empty.s, 3));
  FillRandom(&source.s, 3, 3, false, false, 1);
  // A surface can't be blurred onto itself; each result depends on neighbouring source pixels that
  // writing in place would change.
  EXPECT_FALSE(BlurSurface(&source.s, &d, &source.s, 3));
  EXPECT_FALSE(BlurSurface(&blurred.s, nullptr, &source.s, 3));
}

}  // namespace
