// MakeReflection and ReleaseSurface: the strip of the lowest rows upside down at
// opacity 20 with its row counts, and the emptying of a surface.
#include <gtest/gtest.h>

#include <cstdlib>

#include "library/surface_transforms.h"
#include "tests/library/transform_fixtures.h"

namespace {

using surface_fixtures::CountedBitmap;
using surface_fixtures::CountedImage;
using transform_fixtures::FillRandom;
using transform_fixtures::FillStale;
using transform_fixtures::TestSurface;

TEST(MakeReflection, TheLowestRowsUpsideDownAtOpacityTwenty) {
  struct Case {
    // A rows value of 0 asks for half the source height, rounded down: 8 gives 4, 5 gives 2 and 1
    // gives 0. That last strip has no rows, yet the call still succeeds. A value above the height
    // is cut to the height.
    int w, h, rows;
    int strip;  // rows of the result
  } cases[] = {
      {10, 8, 0, 4}, {10, 8, 3, 3}, {10, 8, 8, 8}, {10, 8, 50, 8},  // more rows than the source: all of it
      {7, 5, 0, 2},  {1, 1, 0, 0},  {1, 1, 1, 1},  {3, 1, 9, 1},
  };
  for (bool rgb555 : {false, true})
    for (bool alpha : {false, true})
      for (const Case& c : cases) {
        TestSurface source, strip;
        FillRandom(&source.s, c.w, c.h, alpha, rgb555, static_cast<uint32_t>(c.w * 13 + c.rows));
        // The target starts with older content, so the checks below also show that its size and
        // alpha count are replaced.
        FillStale(&strip.s);
        ASSERT_TRUE(MakeReflection(&strip.s, &source.s, c.rows));
        ASSERT_EQ(strip.s.width, c.w);
        ASSERT_EQ(strip.s.height, c.strip);
        EXPECT_EQ(strip.s.alphaBytes, static_cast<uint32_t>(c.w * c.strip));
        for (int n = 0; n < c.strip; ++n)
          for (int x = 0; x < c.w; ++x) {
            // Strip row n comes from the n-th source row counted from the bottom: with a height of
            // 8, row 0 is source row 7 and row 3 is source row 4.
            ASSERT_EQ(strip.At(x, n), source.At(x, c.h - 1 - n));
            // The opacity is 20 even where the source has an alpha plane of its own, so source
            // alpha is not carried over.
            ASSERT_EQ(strip.AlphaAt(x, n), 20);
          }
      }
}

TEST(MakeReflection, Refusals) {
  TestSurface source, strip, empty;
  FillRandom(&source.s, 4, 4, false, false, 1);
  EXPECT_FALSE(MakeReflection(&strip.s, &source.s, -1));
  EXPECT_FALSE(MakeReflection(&strip.s, &empty.s, 2));
  // The strip cannot be built in the surface it is read from.
  EXPECT_FALSE(MakeReflection(&source.s, &source.s, 2));
}

TEST(ReleaseSurface, EmptiesAndKeepsOrFreesTheBuffers) {
  for (bool freeBuffers : {false, true}) {
    TestSurface t;
    FillStale(&t.s);
    CountedImage image;
    CountedBitmap bitmap;
    t.s.sourceImage = &image;
    t.s.bitmapImage = &bitmap;
    t.s.frameDelays = static_cast<FrameDelayItem*>(std::calloc(1, sizeof(FrameDelayItem)));
    // The addresses are noted before the call, because the kept case must find the very same
    // buffers afterwards.
    uint16_t* pixels = t.s.pixels;
    uint8_t* alpha = t.s.alpha;
    EXPECT_TRUE(ReleaseSurface(&t.s, freeBuffers));
    EXPECT_EQ(t.s.width, 0);
    EXPECT_EQ(t.s.height, 0);
    EXPECT_EQ(t.s.pixelBytes, 0u);
    EXPECT_EQ(t.s.alphaBytes, 0u);
    EXPECT_EQ(image.releases, 1);
    EXPECT_EQ(bitmap.releases, 1);
    EXPECT_EQ(t.s.sourceImage, nullptr);
    EXPECT_EQ(t.s.bitmapImage, nullptr);
    EXPECT_EQ(t.s.frameDelays, nullptr);
    // After a release that keeps the buffers, the pointers are set while sizes and byte counts are
    // 0. A non-null pixels pointer therefore does not mean that there is a picture.
    EXPECT_EQ(t.s.pixels, freeBuffers ? nullptr : pixels);
    EXPECT_EQ(t.s.alpha, freeBuffers ? nullptr : alpha);
    // An emptied surface is no source.
    TestSurface copy;
    EXPECT_FALSE(CropSurface(&copy.s, &t.s, 0, 0, 0, 0, 0));
    // A kept buffer serves the next, smaller picture.
    ASSERT_TRUE(ReserveSurfacePixels(&t.s, 2, 2));
    EXPECT_NE(t.s.pixels, nullptr);
  }
  EXPECT_FALSE(ReleaseSurface(nullptr, true));
}

}  // namespace
