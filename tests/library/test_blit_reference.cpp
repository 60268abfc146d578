// The blitters' tight loops against the reference rule: every mode with and
// without an alpha plane, with key pixels, at opacities 0, 16, 32 and above, in
// RGB565 and RGB555, on screens turned every way, placed across all four edges.
#include <gtest/gtest.h>

#include "tests/library/blit_fixtures.h"

using blit_fixtures::FillBackBufferRandom;
using blit_fixtures::FillRandom;
using blit_fixtures::Screen;
using blit_fixtures::TestSurface;

namespace {

struct Placement {
  int x, y, width, height, srcX, srcY;
};

// Inside, at every edge, past every edge, with defaulted and explicit sizes, negative sources.
const Placement kPlacements[] = {
    {0, 0, 0, 0, 0, 0},     {1, 2, 0, 0, 0, 0},   {-3, -2, 0, 0, 0, 0},  {5, 3, 0, 0, 0, 0},
    {-1, 4, 0, 0, 0, 0},    {4, -1, 0, 0, 0, 0},  {2, 1, 3, 2, 1, 1},    {-1, 1, 4, 3, -2, -1},
    {0, 0, 100, 100, 0, 0}, {1, 1, 2, 0, 3, 2},   {9, 0, 0, 0, 0, 0},    {0, -10, 0, 0, 0, 0},
    {2, 2, 0, 0, 6, 0},     {0, 0, 0, 0, -7, 0},  {-20, -20, 40, 40, 0, 0},
};
const uint32_t kModes[] = {SRCCOPY, BLEND_ALL, BLEND_KEYED, BLEND_KEYED_ALPHA, 7};
const uint8_t kOpacities[] = {0, 16, 32, 40, 5};
const uint32_t kCodes[] = {0, 1, 2, 4};

std::string Describe(uint32_t format, uint32_t code, bool alpha, uint32_t mode, int op, const Placement& p) {
  return "format " + std::to_string(format) + " code " + std::to_string(code) + " alpha " + std::to_string(alpha) +
         " mode " + std::to_string(mode) + " opacity " + std::to_string(op) + " at " + std::to_string(p.x) + "," +
         std::to_string(p.y) + " size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " from " +
         std::to_string(p.srcX) + "," + std::to_string(p.srcY);
}

}  // namespace

TEST(BlitReference, BlitSurfaceMatchesTheRuleInEveryCase) {
  int compared = 0;
  for (uint32_t format : {1u, 2u})
    for (uint32_t code : kCodes) {
      Screen screen(7, 5, code, format);
      for (bool alpha : {false, true}) {
        TestSurface t;
        FillRandom(&t.s, 6, 4, alpha, format == 2, 11 + code);
        for (uint32_t mode : kModes)
          for (uint8_t op : kOpacities)
            for (const Placement& p : kPlacements) {
              FillBackBufferRandom(&screen, format == 2, 99);
              const std::vector<uint16_t> before = screen.Buffer();
              bool fast = BlitSurface(&t.s, &screen.d, p.x, p.y, p.width, p.height, p.srcX, p.srcY, mode, op);
              const std::vector<uint16_t> fastPixels = screen.Buffer();
              screen.SetBuffer(before);
              bool ref = BlitSurfaceReference(&t.s, &screen.d, p.x, p.y, p.width, p.height, p.srcX, p.srcY, mode, op);
              ASSERT_EQ(fast, ref) << Describe(format, code, alpha, mode, op, p);
              ASSERT_EQ(fastPixels, screen.Buffer()) << Describe(format, code, alpha, mode, op, p);
              ++compared;
            }
      }
    }
  EXPECT_EQ(compared, 2 * 4 * 2 * 5 * 5 * 15);
}

TEST(BlitReference, WholeScreenCopiesMatchTheRule) {
  // The block-copy path: a surface exactly as wide as the screen's rows.
  for (uint32_t format : {1u, 2u}) {
    Screen screen(7, 5, 0, format);
    TestSurface t;
    FillRandom(&t.s, 7, 5, false, format == 2, 3);
    for (uint32_t mode : {SRCCOPY, BLEND_ALL}) {
      FillBackBufferRandom(&screen, format == 2, 1);
      const std::vector<uint16_t> before = screen.Buffer();
      ASSERT_TRUE(BlitSurface(&t.s, &screen.d, 0, 0, 0, 0, 0, 0, mode, 32));
      const std::vector<uint16_t> fast = screen.Buffer();
      screen.SetBuffer(before);
      BlitSurfaceReference(&t.s, &screen.d, 0, 0, 0, 0, 0, 0, mode, 32);
      EXPECT_EQ(fast, screen.Buffer());
      EXPECT_EQ(fast, std::vector<uint16_t>(t.s.pixels, t.s.pixels + 35));
    }
  }
}

TEST(BlitReference, BlitSurfacePartMatchesTheRuleInEveryCase) {
  const Placement parts[] = {{0, 0, 7, 0, 0, 0},  {1, 1, 3, 2, 0, 0},   {-2, -1, 5, 0, 0, 0}, {4, 3, 9, 9, 0, 0},
                             {0, -9, 7, 0, 0, 0}, {8, 0, 3, 0, 0, 0},   {2, 0, 0, 0, 0, 0},   {-5, 2, 4, 3, 0, 0},
                             {3, 4, 2, 0, 0, 0},  {0, 0, 100, 100, 0, 0}};
  int compared = 0;
  for (uint32_t format : {1u, 2u})
    for (uint32_t code : kCodes) {
      Screen screen(7, 5, code, format);
      for (int surfaceWidth : {1, 3})
        for (bool alpha : {false, true}) {
          TestSurface t;
          FillRandom(&t.s, surfaceWidth, 6, alpha, format == 2, 5 + code);
          for (uint32_t mode : kModes)
            for (uint8_t op : kOpacities)
              for (const Placement& p : parts) {
                FillBackBufferRandom(&screen, format == 2, 7);
                const std::vector<uint16_t> before = screen.Buffer();
                bool fast = BlitSurfacePart(&t.s, &screen.d, p.x, p.y, p.width, p.height, mode, op);
                const std::vector<uint16_t> fastPixels = screen.Buffer();
                screen.SetBuffer(before);
                bool ref = BlitSurfacePartReference(&t.s, &screen.d, p.x, p.y, p.width, p.height, mode, op);
                ASSERT_EQ(fast, ref) << Describe(format, code, alpha, mode, op, p);
                ASSERT_EQ(fastPixels, screen.Buffer()) << Describe(format, code, alpha, mode, op, p) << " width "
                                                       << surfaceWidth;
                ++compared;
              }
        }
    }
  EXPECT_EQ(compared, 2 * 4 * 2 * 2 * 5 * 5 * 10);
}

TEST(BlitReference, BlitSurfaceToSurfaceMatchesTheRuleInEveryCase) {
  Display formats[2]{};
  UseRgb565Format(&formats[0]);
  UseRgb555Format(&formats[1]);
  int compared = 0;
  for (int f = 0; f < 2; ++f)
    for (bool dstAlpha : {false, true})
      for (bool srcAlpha : {false, true}) {
        TestSurface src;
        FillRandom(&src.s, 6, 4, srcAlpha, f == 1, 21);
        for (uint32_t mode : kModes)
          for (uint8_t op : kOpacities)
            for (const Placement& p : kPlacements) {
              TestSurface fast, ref;
              FillRandom(&fast.s, 7, 5, dstAlpha, f == 1, 33);
              FillRandom(&ref.s, 7, 5, dstAlpha, f == 1, 33);
              bool a = BlitSurfaceToSurface(&fast.s, &formats[f], &src.s, p.x, p.y, p.width, p.height, p.srcX, p.srcY,
                                            mode, op);
              bool b = BlitSurfaceToSurfaceReference(&ref.s, &formats[f], &src.s, p.x, p.y, p.width, p.height, p.srcX,
                                                     p.srcY, mode, op);
              const std::string what = Describe(f + 1, 0, srcAlpha, mode, op, p) + " dstAlpha " + std::to_string(dstAlpha);
              ASSERT_EQ(a, b) << what;
              ASSERT_EQ(std::vector<uint16_t>(fast.s.pixels, fast.s.pixels + 35),
                        std::vector<uint16_t>(ref.s.pixels, ref.s.pixels + 35))
                  << what;
              if (dstAlpha) {
                ASSERT_EQ(std::vector<uint8_t>(fast.s.alpha, fast.s.alpha + 35),
                          std::vector<uint8_t>(ref.s.alpha, ref.s.alpha + 35))
                    << what;
              }
              ++compared;
            }
      }
  EXPECT_EQ(compared, 2 * 2 * 2 * 5 * 5 * 15);
}
