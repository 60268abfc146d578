// ScaleSurface: 8.8 nearest sampling on a table of sizes in both formats with
// and without alpha, the kept aspect, defaulted sides, blended sampling, and
// refusals of targets without pixels.
#include <gtest/gtest.h>

#include "library/pixel_format.h"
#include "library/surface_transforms.h"
#include "tests/library/transform_fixtures.h"

namespace {

using transform_fixtures::FillRandom;
using transform_fixtures::FillStale;
using transform_fixtures::FormatDisplay;
using transform_fixtures::TestSurface;

TEST(ScaleSurface, HalvingTakesEverySecondPixelFromTheCorner) {
  // Going from 100 to 50 gives a step of (100 << 8) / 50 = 512, which is exactly 2.0 in 8.8 fixed
  // point, so no rounding enters and sample x is source pixel 2 * x.
  Display d = FormatDisplay(false);
  TestSurface source, half;
  FillRandom(&source.s, 100, 100, true, false, 2);
  ASSERT_TRUE(ScaleSurface(&half.s, &d, &source.s, 50, 50, 0, 0));
  ASSERT_EQ(half.s.width, 50);
  ASSERT_EQ(half.s.height, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      ASSERT_EQ(half.At(x, y), source.At(2 * x, 2 * y));
      ASSERT_EQ(half.AlphaAt(x, y), source.AlphaAt(2 * x, 2 * y));
    }
}

TEST(ScaleSurface, NearestSamplingOnATableOfSizes) {
  // Each row is source width, source height, target width, target height. They cover enlarging,
  // shrinking, equal sizes and both directions at once.
  const int cases[][4] = {{1, 1, 5, 3}, {7, 5, 3, 2}, {3, 2, 7, 5}, {5, 1, 1, 1}, {1, 9, 4, 4},
                          {13, 7, 13, 7}, {480, 1, 1, 800}, {9, 9, 1, 1}};
  uint32_t seed = 40;
  for (bool rgb555 : {false, true}) {
    Display d = FormatDisplay(rgb555);
    for (bool alpha : {false, true})
      for (const auto& c : cases) {
        int sw = c[0], sh = c[1], w = c[2], h = c[3];
        TestSurface source, scaled;
        FillRandom(&source.s, sw, sh, alpha, rgb555, seed++);
        FillStale(&scaled.s);
        ASSERT_TRUE(ScaleSurface(&scaled.s, &d, &source.s, w, h, 0, 0));
        ASSERT_EQ(scaled.s.width, w);
        ASSERT_EQ(scaled.s.height, h);
        EXPECT_EQ(scaled.s.alphaBytes, alpha ? static_cast<uint32_t>(w * h) : 0u);
        // The step is cut to 8 fraction bits. For 7 to 3 it is 1792 / 3 = 597, and the columns 0,
        // 597 and 1194 shifted by 8 give source pixels 0, 2 and 4. Rounding down also keeps the
        // last sample inside the source. For 1 to 800 the step is 256 / 800 = 0, so all 800 rows
        // take row 0.
        uint32_t dx = (static_cast<uint32_t>(sw) << 8) / w, dy = (static_cast<uint32_t>(sh) << 8) / h;
        for (int i = 0; i < h; ++i)
          for (int j = 0; j < w; ++j) {
            int x = static_cast<int>((j * dx) >> 8), y = static_cast<int>((i * dy) >> 8);
            ASSERT_EQ(scaled.At(j, i), source.At(x, y)) << sw << "x" << sh << " to " << w << "x" << h;
            if (alpha) {
              ASSERT_EQ(scaled.AlphaAt(j, i), source.AlphaAt(x, y));
            }
          }
      }
  }
}

TEST(ScaleSurface, SidesOfZeroAndTheKeptAspect) {
  Display d = FormatDisplay(false);
  TestSurface source, scaled;
  FillRandom(&source.s, 100, 50, false, false, 6);
  // Without keep, a side of 0 takes the source's length on that axis alone: 30 x 0 becomes 30 x
  // 50. With keep, the two sides are a box to fit into: 40 x 40 gives 40 x 20, limited by the
  // width, and 400 x 100 gives 200 x 100, limited by the height. The second one shows that fitting
  // may also enlarge.
  struct Case {
    int width, height;
    uint8_t keep;
    int w, h;
  } cases[] = {
      {0, 0, 0, 100, 50}, {30, 0, 0, 30, 50}, {0, 7, 0, 100, 7}, {40, 40, 1, 40, 20}, {400, 100, 1, 200, 100},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ScaleSurface(&scaled.s, &d, &source.s, c.width, c.height, 0, c.keep)) << c.width << "x" << c.height;
    EXPECT_EQ(scaled.s.width, c.w);
    EXPECT_EQ(scaled.s.height, c.h);
  }
}

TEST(ScaleSurface, RefusesTargetsAndSourcesWithoutPixels) {
  Display d = FormatDisplay(false);
  TestSurface source, scaled, empty;
  FillRandom(&source.s, 8, 6, false, false, 3);
  // The stale target has a width of 13, which the check further down uses to see that the refused
  // calls left it alone.
  FillStale(&scaled.s);
  EXPECT_FALSE(ScaleSurface(&scaled.s, &d, &source.s, -4, 3, 0, 0));
  EXPECT_FALSE(ScaleSurface(&scaled.s, &d, &source.s, 4, -3, 0, 0));
  // The same 0 x 0 is accepted when keep is 0, where it means the source size.
  EXPECT_FALSE(ScaleSurface(&scaled.s, &d, &source.s, 0, 0, 0, 1));  // fitted into nothing
  EXPECT_EQ(scaled.s.width, 13);  // refused before anything changed
  EXPECT_FALSE(ScaleSurface(&scaled.s, &d, &empty.s, 4, 3, 0, 0));
  // Source and target must be different surfaces.
  EXPECT_FALSE(ScaleSurface(&source.s, &d, &source.s, 4, 3, 0, 0));
}

TEST(ScaleSurface, SmoothSamplingBlendsTheNeighbours) {
  for (bool rgb555 : {false, true}) {
    Display d = FormatDisplay(rgb555);
    // In the 5-5-5 format the top bit belongs to no channel, so white is 0x7FFF.
    uint16_t black = 0, white = rgb555 ? 0x7FFF : 0xFFFF;
    TestSurface source, scaled;
    ASSERT_TRUE(ReserveSurfacePixels(&source.s, 2, 1));
    ASSERT_TRUE(ReserveSurfaceAlpha(&source.s, 2, 1));
    source.s.width = 2;
    source.s.height = 1;
    source.s.pixels[0] = black;
    source.s.pixels[1] = white;
    source.s.alpha[0] = 0;
    source.s.alpha[1] = 32;
    // Samples at 0, 0.5, 1 and 1.5 source pixels; the last pixel has no right neighbour.
    ASSERT_TRUE(ScaleSurface(&scaled.s, &d, &source.s, 4, 1, 1, 0));
    // The step is (2 << 8) / 4 = 128, so the second sample sits at fraction 128 of 256. On the
    // blend scale of 0 to 32 that is a weight of 16, an even mix of black and white.
    uint16_t half = BlendPixel(black, white, 16, d.formatShift, d.spreadMask);
    EXPECT_EQ(scaled.Pixels(), (std::vector<uint16_t>{black, half, white, white})) << rgb555;
    // The alpha plane is sampled at the same positions: halfway between 0 and 32 is 16, and the
    // last sample keeps 32 as it has nothing to its right.
    EXPECT_EQ(scaled.Alpha(), (std::vector<uint8_t>{0, 16, 32, 32}));
    // Rows blend the same way, and a sample on a whole pixel is that pixel.
    TestSurface column, tall;
    ASSERT_TRUE(RotateSurfaceCopy(&column.s, &source.s, 1));  // 1 x 2: black above white
    ASSERT_TRUE(ScaleSurface(&tall.s, &d, &column.s, 1, 4, 1, 0));
    EXPECT_EQ(tall.Pixels(), (std::vector<uint16_t>{black, half, white, white}));
    TestSurface random, same;
    FillRandom(&random.s, 5, 4, true, rgb555, 17);
    // At equal sizes the step is 256, so the fraction is 0 at each sample and smooth sampling must
    // give an exact copy.
    ASSERT_TRUE(ScaleSurface(&same.s, &d, &random.s, 5, 4, 1, 0));
    EXPECT_EQ(same.Pixels(), random.Pixels());
    EXPECT_EQ(same.Alpha(), random.Alpha());
  }
}

}  // namespace
