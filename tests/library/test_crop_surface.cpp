// CropSurface: exact copies, rectangles inside and across the source's edges,
// the fill, alpha planes (0 where nothing is received), and refusals.
#include <gtest/gtest.h>

#include "library/surface_transforms.h"
#include "tests/library/transform_fixtures.h"

namespace {

using transform_fixtures::FillRandom;
using transform_fixtures::FillStale;
using transform_fixtures::TestSurface;

// Crops small random surfaces and compares the results pixel by pixel with the source. Most crops
// go into a surface that already holds an older size and content, so anything not replaced shows
// up. A rectangle of four zeros asks for the whole source, and the other tests cover partial
// overlap, the fill and the refusals.
TEST(CropSurface, AnEmptyRectangleCopiesExactly) {
  for (bool alpha : {false, true}) {
    TestSurface source, copy;
    FillRandom(&source.s, 7, 5, alpha, false, 3);
    FillStale(&copy.s);
    ASSERT_TRUE(CropSurface(&copy.s, &source.s, 0, 0, 0, 0, 0xFF));
    EXPECT_EQ(copy.s.width, 7);
    EXPECT_EQ(copy.s.height, 5);
    EXPECT_EQ(copy.Pixels(), source.Pixels());
    EXPECT_EQ(copy.Alpha(), source.Alpha());
    if (!alpha) {
      EXPECT_EQ(copy.s.alpha, nullptr);  // given back
      EXPECT_EQ(copy.s.alphaBytes, 0u);
    }
  }
}

// The width stays 80 because it does not exceed the source's 100, although 40 + 80 passes the
// edge. Crop column 59 reads source column 99, and column 60 is the first to keep the fill.
TEST(CropSurface, ARectangleAcrossTheRightEdgeKeepsTheFill) {
  // 100 x 50, width 80 from x 40 with fill 0xFF: 60 columns copied, 20 white.
  TestSurface source, crop;
  FillRandom(&source.s, 100, 50, false, false, 4);
  ASSERT_TRUE(CropSurface(&crop.s, &source.s, 80, 50, 40, 0, 0xFF));
  ASSERT_EQ(crop.s.width, 80);
  ASSERT_EQ(crop.s.height, 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(crop.At(x, y), x < 60 ? source.At(40 + x, y) : 0xFFFF) << x << "," << y;
}

// The crop's size is the smaller of the requested and source sizes, whatever the position. For the
// 5 x 5 request at (4, 2) in a 7 x 5 source, only 3 columns and 3 rows are received; the other 16
// pixels depend on the fill.
TEST(CropSurface, TableOfRectangles) {
  struct Case {
    int sw, sh;
    int width, height, x, y;
    int cw, ch;  // the crop's size
  } cases[] = {
      {7, 5, 3, 2, 1, 1, 3, 2},     // inside
      {7, 5, 50, 40, 0, 0, 7, 5},   // larger than the source: the source's size
      {7, 5, 5, 5, 4, 2, 5, 5},     // across the right and bottom edges
      {7, 5, 1, 1, 6, 4, 1, 1},     // the last pixel
      {1, 1, 1, 1, 0, 0, 1, 1},     // a one-pixel source
      {1, 1, 9, 9, 0, 0, 1, 1},
      {9, 1, 4, 3, 5, 0, 4, 1},     // one row
      {7, 5, 0, 3, 2, 1, 0, 3},     // no columns
  };
  for (bool rgb555 : {false, true})
    for (bool alpha : {false, true})
      for (uint8_t fill : {uint8_t{0}, uint8_t{0x5A}})
        for (const Case& c : cases) {
          TestSurface source, crop;
          FillRandom(&source.s, c.sw, c.sh, alpha, rgb555, static_cast<uint32_t>(c.sw * 31 + c.x));
          FillStale(&crop.s);
          ASSERT_TRUE(CropSurface(&crop.s, &source.s, c.width, c.height, c.x, c.y, fill));
          ASSERT_EQ(crop.s.width, c.cw);
          ASSERT_EQ(crop.s.height, c.ch);
          // Rows are packed: two bytes for a pixel and one for its alpha, with no padding.
          EXPECT_EQ(crop.s.pixelBytes, static_cast<uint32_t>(c.cw * c.ch * 2));
          EXPECT_EQ(crop.s.alphaBytes, alpha ? static_cast<uint32_t>(c.cw * c.ch) : 0u);
          for (int y = 0; y < c.ch; ++y)
            for (int x = 0; x < c.cw; ++x) {
              bool received = c.x + x < c.sw && c.y + y < c.sh;
              if (received) {
                ASSERT_EQ(crop.At(x, y), source.At(c.x + x, c.y + y));
              } else if (fill) {
                // The fill is one byte, repeated in both halves of the pixel.
                ASSERT_EQ(crop.At(x, y), 0x5A5A);
              } else {
                // A fill of 0 means no filling, not black: a caller that wants black there must
                // clear it separately.
                ASSERT_EQ(crop.At(x, y), 0xBEEF);  // left as the buffer held it
              }
              if (alpha) {
                ASSERT_EQ(crop.AlphaAt(x, y), received ? source.AlphaAt(c.x + x, c.y + y) : 0);
              }
            }
        }
}

TEST(CropSurface, RefusesPlacesOutsideTheSource) {
  TestSurface source, crop;
  FillRandom(&source.s, 7, 5, true, false, 8);
  FillStale(&crop.s);
  // Width, height, x, y. Positions 7 and 5 are the first past the edges; the table above accepts
  // (6, 4), the last pixel.
  const int bad[][4] = {{3, 3, -1, 0}, {3, 3, 0, -1}, {3, 3, 7, 0}, {3, 3, 0, 5}, {-3, 3, 1, 1}, {3, -3, 1, 1}};
  for (const auto& b : bad) {
    EXPECT_FALSE(CropSurface(&crop.s, &source.s, b[0], b[1], b[2], b[3], 0)) << b[0] << " " << b[1] << " " << b[2];
    // 13 is the width the stale surface came with, so a refusal happens before the destination is
    // changed.
    EXPECT_EQ(crop.s.width, 13);  // untouched
  }
  TestSurface empty;
  EXPECT_FALSE(CropSurface(&crop.s, &empty.s, 0, 0, 0, 0, 0));
  // Source and destination may not be the same surface, even for a rectangle that lies inside it.
  EXPECT_FALSE(CropSurface(&source.s, &source.s, 2, 2, 0, 0, 0));
}

}  // namespace
