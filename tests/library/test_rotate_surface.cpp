// RotateLayout and RotateSurfaceCopy: the layout table, the turns of a 2 x 1
// surface, and every code on odd sizes and sizes of 1, with and without alpha.
#include <gtest/gtest.h>

#include "library/surface_transforms.h"
#include "tests/library/transform_fixtures.h"

namespace {

using transform_fixtures::FillRandom;
using transform_fixtures::FillStale;
using transform_fixtures::TestSurface;

TEST(RotateLayout, TurnsAPackedLayout) {
  // The buffer gives the origin an address to count from; the test itself compares pointers and
  // reads no pixels. The origins in the table are byte offsets from its start.
  uint8_t buffer[64];
  struct Case {
    uint8_t code;
    int32_t width, height, xStep, yStep;
    ptrdiff_t origin;
  } cases[] = {
      // A 3 x 2 source over a packed 16-bit destination: xs 2, ys 6.
      {0, 3, 2, 2, 6, 0},  {1, 2, 3, 4, -2, 2}, {2, 3, 2, -2, -6, 10},
      {3, 3, 2, 2, 6, 0},  {4, 2, 3, -4, 2, 8},
  };
  for (const Case& c : cases) {
    // These are set anew for each case because RotateLayout changes all five values in place.
    int32_t w = 3, h = 2, xs = 2, ys = 6;
    uint8_t* origin = buffer;
    RotateLayout(&w, &h, &xs, &ys, &origin, c.code);
    EXPECT_EQ(w, c.width) << int{c.code};
    EXPECT_EQ(h, c.height) << int{c.code};
    EXPECT_EQ(xs, c.xStep) << int{c.code};
    EXPECT_EQ(ys, c.yStep) << int{c.code};
    EXPECT_EQ(origin - buffer, c.origin) << int{c.code};
  }
}

TEST(RotateSurfaceCopy, TurnsTwoPixels) {
  const uint16_t A = 0x1111, B = 0x2222;
  struct Case {
    uint8_t code;
    int32_t width, height;
    std::vector<uint16_t> pixels;
  } cases[] = {
      {1, 1, 2, {A, B}}, {4, 1, 2, {B, A}}, {2, 2, 1, {B, A}}, {0, 2, 1, {A, B}}, {3, 2, 1, {A, B}},
  };
  for (const Case& c : cases) {
    TestSurface source, turned;
    ASSERT_TRUE(ReserveSurfacePixels(&source.s, 2, 1));
    // Reserving makes the buffer but leaves width and height at 0, so both are set by hand.
    source.s.width = 2;
    source.s.height = 1;
    source.s.pixels[0] = A;
    source.s.pixels[1] = B;
    ASSERT_TRUE(RotateSurfaceCopy(&turned.s, &source.s, c.code));
    EXPECT_EQ(turned.s.width, c.width) << int{c.code};
    EXPECT_EQ(turned.s.height, c.height) << int{c.code};
    EXPECT_EQ(turned.Pixels(), c.pixels) << int{c.code};
    EXPECT_EQ(turned.s.alphaBytes, 0u);
  }
}

// Where source pixel (j, i) of a w x h surface lands for each code.
void Turned(uint8_t code, int w, int h, int j, int i, int* x, int* y) {
  // The target position is worked out directly from the coordinates, without the steps
  // RotateLayout uses, so the two can check each other. With code 1 on a 3 x 2 surface, pixel (2,
  // 0) lands at x = 2 - 1 - 0 = 1, y = 2. Codes 0, 3 and 5 share the default and stay in place.
  switch (code) {
    case 1: *x = h - 1 - i, *y = j; break;
    case 2: *x = w - 1 - j, *y = h - 1 - i; break;
    case 4: *x = i, *y = w - 1 - j; break;
    default: *x = j, *y = i; break;
  }
}

TEST(RotateSurfaceCopy, EveryCodeOnOddSizesAndSizesOfOne) {
  const int sizes[][2] = {{1, 1}, {1, 5}, {5, 1}, {3, 2}, {7, 5}, {4, 9}};
  uint32_t seed = 1;
  for (bool rgb555 : {false, true})
    for (bool alpha : {false, true})
      for (const auto& size : sizes)
        for (uint8_t code : {0, 1, 2, 3, 4, 5}) {
          int w = size[0], h = size[1];
          TestSurface source, turned;
          FillRandom(&source.s, w, h, alpha, rgb555, seed++);
          // The target already holds another picture, so a source without alpha must bring its
          // alpha count down to 0.
          FillStale(&turned.s);
          ASSERT_TRUE(RotateSurfaceCopy(&turned.s, &source.s, code));
          bool swap = code == 1 || code == 4;
          ASSERT_EQ(turned.s.width, swap ? h : w);
          ASSERT_EQ(turned.s.height, swap ? w : h);
          EXPECT_EQ(turned.s.pixelBytes, static_cast<uint32_t>(w * h * 2));
          EXPECT_EQ(turned.s.alphaBytes, alpha ? static_cast<uint32_t>(w * h) : 0u);
          for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) {
              int x, y;
              Turned(code, w, h, j, i, &x, &y);
              ASSERT_EQ(turned.At(x, y), source.At(j, i)) << w << "x" << h << " code " << int{code};
              if (alpha) {
                ASSERT_EQ(turned.AlphaAt(x, y), source.AlphaAt(j, i));
              }
            }
        }
}

TEST(RotateSurfaceCopy, FourQuarterTurnsGiveTheSourceBack) {
  TestSurface source, a, b;
  FillRandom(&source.s, 7, 3, true, false, 99);
  ASSERT_TRUE(RotateSurfaceCopy(&a.s, &source.s, 1));
  // Code 4 undoes code 1: pixel (j, i) of the 7 x 3 source goes to (2 - i, j) and from there back
  // to (j, i).
  ASSERT_TRUE(RotateSurfaceCopy(&b.s, &a.s, 4));
  EXPECT_EQ(b.Pixels(), source.Pixels());
  EXPECT_EQ(b.Alpha(), source.Alpha());
  ASSERT_TRUE(RotateSurfaceCopy(&a.s, &source.s, 2));
  ASSERT_TRUE(RotateSurfaceCopy(&b.s, &a.s, 2));
  EXPECT_EQ(b.Pixels(), source.Pixels());
}

TEST(RotateSurfaceCopy, RefusesASourceWithoutPixels) {
  TestSurface empty, turned, source;
  EXPECT_FALSE(RotateSurfaceCopy(&turned.s, &empty.s, 1));
  ASSERT_TRUE(ReserveSurfacePixels(&empty.s, 4, 4));  // a buffer, but a size of 0
  EXPECT_FALSE(RotateSurfaceCopy(&turned.s, &empty.s, 1));
  FillRandom(&source.s, 3, 3, false, false, 5);
  // 3 x 3 pixels of 2 bytes need 18 bytes; with a count of 8, a copy that trusted the size would
  // read past what the surface claims to hold.
  source.s.pixelBytes = 8;  // a buffer shorter than the size says
  EXPECT_FALSE(RotateSurfaceCopy(&turned.s, &source.s, 1));
  // The right count is put back so that the next refusals come from their own causes and not from
  // the short buffer.
  source.s.pixelBytes = 18;
  EXPECT_FALSE(RotateSurfaceCopy(&source.s, &source.s, 1));  // onto itself
  EXPECT_FALSE(RotateSurfaceCopy(nullptr, &source.s, 1));
  EXPECT_FALSE(RotateSurfaceCopy(&turned.s, nullptr, 1));
}

}  // namespace
