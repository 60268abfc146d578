// The blitters' tight loops against the reference rule: every mode with and
// without an alpha plane, with key pixels, at opacities 0, 16, 32 and above, in
// RGB565 and RGB555, on screens turned every way, placed across all four edges.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "library/blit_rows.h"
#include "library/pixel_format.h"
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

// The row loops on rows long enough for their vector bodies (and with every remainder), at
// every weight and in both formats, against the blend formula one pixel at a time: the 16-bit
// lanes of the fast loops must give exactly the spread form's results.
TEST(BlitReference, LongRowsGiveTheBlendFormulaExactly) {
  const uint16_t key = 0x1234;
  for (int f = 0; f < 2; ++f) {
    const PixelFormatConstants format = f == 0 ? PixelFormatConstants{16, 0x07E0F81F} : PixelFormatConstants{15, 0x01F07C1F};
    std::mt19937 rng(77 + f);
    const size_t n = 1000 + 13;  // the last 13 past any vector width
    std::vector<uint16_t> src(n), dst(n);
    std::vector<uint8_t> alpha(n), dstAlpha(n);
    for (size_t i = 0; i < n; ++i) {
      src[i] = blit_fixtures::RandomPixel(rng, f == 1);
      dst[i] = blit_fixtures::RandomPixel(rng, f == 1);
      if (i % 7 == 0) src[i] = key;
      alpha[i] = uint8_t(rng() % 41);  // 0 to 40: above 32 counts as 32
      dstAlpha[i] = uint8_t(rng() % 33);
    }
    // Every channel's extremes against each other.
    const uint16_t white = f == 0 ? 0xFFFF : 0x7FFF;
    for (size_t i = 0; i < 8; ++i) src[i] = (i & 1) ? white : 0, dst[i] = (i & 2) ? white : 0;
    for (uint32_t w = 0; w <= 33; ++w) {
      const uint32_t cw = w > 32 ? 32 : w;
      std::vector<uint16_t> d(dst), want(dst);
      std::vector<uint8_t> da(dstAlpha), wantAlpha(dstAlpha);
      const std::string what = "format " + std::to_string(f) + " weight " + std::to_string(w);
      auto rule = [&](uint16_t dp, uint16_t sp, uint32_t weight) {
        return weight == 0 ? dp : BlendPixel(dp, sp, weight > 32 ? 32 : weight, format.shift, format.mask);
      };
      // Offset by one pixel so that the loops start unaligned.
      BlendRow(d.data() + 1, src.data() + 1, n - 1, cw, format);
      for (size_t i = 1; i < n; ++i) want[i] = rule(dst[i], src[i], cw);
      ASSERT_EQ(d, want) << "BlendRow " << what;

      d = dst, want = dst;
      KeyBlendRow(d.data() + 1, src.data() + 1, n - 1, key, cw, format);
      for (size_t i = 1; i < n; ++i) want[i] = src[i] == key ? dst[i] : rule(dst[i], src[i], cw);
      ASSERT_EQ(d, want) << "KeyBlendRow " << what;

      d = dst, want = dst;
      AlphaRow(d.data() + 1, src.data() + 1, alpha.data() + 1, n - 1, cw, format);
      for (size_t i = 1; i < n; ++i) want[i] = rule(dst[i], src[i], (uint32_t{alpha[i]} * cw) >> 5);
      ASSERT_EQ(d, want) << "AlphaRow " << what;

      d = dst, want = dst;
      KeyAlphaRow(d.data() + 1, src.data() + 1, alpha.data() + 1, n - 1, key, cw, format);
      for (size_t i = 1; i < n; ++i) want[i] = src[i] == key ? dst[i] : rule(dst[i], src[i], (uint32_t{alpha[i]} * cw) >> 5);
      ASSERT_EQ(d, want) << "KeyAlphaRow " << what;

      d = dst, want = dst;
      AlphaOntoAlphaRow(d.data() + 1, da.data() + 1, src.data() + 1, alpha.data() + 1, n - 1, cw, format);
      for (size_t i = 1; i < n; ++i) {
        uint32_t weight = (uint32_t{alpha[i]} * cw) >> 5;
        weight = weight > 32 ? 32 : weight;
        want[i] = rule(dst[i], src[i], weight);
        if (weight) wantAlpha[i] = uint8_t(weight);
      }
      ASSERT_EQ(d, want) << "AlphaOntoAlphaRow " << what;
      ASSERT_EQ(da, wantAlpha) << "AlphaOntoAlphaRow " << what;

      d = dst, want = dst, da = dstAlpha, wantAlpha = dstAlpha;
      KeyOntoAlphaRow(d.data() + 1, da.data() + 1, src.data() + 1, n - 1, key, cw, format);
      for (size_t i = 1; i < n; ++i)
        if (src[i] != key && cw != 0) want[i] = rule(dst[i], src[i], cw), wantAlpha[i] = uint8_t(cw);
      ASSERT_EQ(d, want) << "KeyOntoAlphaRow " << what;
      ASSERT_EQ(da, wantAlpha) << "KeyOntoAlphaRow " << what;

      d = dst, want = dst;
      BlendFillRow(d.data() + 1, n - 1, src[9], cw, format);
      for (size_t i = 1; i < n; ++i) want[i] = rule(dst[i], src[9], cw);
      ASSERT_EQ(d, want) << "BlendFillRow " << what;

      d = dst, want = dst;
      BlendFillRect({3, 300, 0}, d.data() + 1, 250, src[11], cw, format);
      for (size_t k = 0; k < 3; ++k)
        for (size_t i = 1 + 300 * k; i < 251 + 300 * k; ++i) want[i] = rule(dst[i], src[11], cw);
      ASSERT_EQ(d, want) << "BlendFillRect " << what;

      // Two rows of 600 (two chunks of the run's products), 700 apart, under the pixels of the
      // source and the destination, toward one run.
      std::vector<uint16_t> under(src), rows(1302, 0x5555), wantRows(rows);
      under.insert(under.end(), dst.begin(), dst.end());
      BlendRunFromRect({2, 700, 0}, rows.data() + 1, under.data() + 1, dst.data() + 5, 600, cw, format);
      for (size_t k = 0; k < 2; ++k)
        for (size_t i = 0; i < 600; ++i)
          wantRows[1 + 700 * k + i] = rule(under[1 + 700 * k + i], dst[5 + i], cw);
      ASSERT_EQ(rows, wantRows) << "BlendRunFromRect " << what;
    }
  }
}

// Rows of every length around the loops' blocks (and the copies of a short row), whose alpha
// values and key pixels come in runs: whole blocks transparent, opaque or of the key at
// every offset, so that the blocks passed over and the overlapping last block are all met,
// against the blend formula one pixel at a time.
TEST(BlitReference, RowsWithRunsOfTransparentOpaqueAndKeyPixelsGiveTheFormula) {
  const uint16_t key = 0x1234;
  const PixelFormatConstants format{16, 0x07E0F81F};
  const auto rule = [&](uint16_t dp, uint16_t sp, uint32_t weight) {
    return weight == 0 ? dp : BlendPixel(dp, sp, weight > 32 ? 32 : weight, format.shift, format.mask);
  };
  std::mt19937 rng(91);
  const size_t lengths[] = {1, 7, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 64, 65, 80, 95, 96, 97, 130};
  for (size_t n : lengths)
    for (size_t run : {size_t(5), size_t(16), size_t(32), size_t(40)})
      for (uint32_t op : {32u, 15u}) {
        std::vector<uint16_t> src(n + 1), dst(n + 1);
        std::vector<uint8_t> alpha(n + 1);
        for (size_t i = 0; i <= n; ++i) {
          src[i] = blit_fixtures::RandomPixel(rng, false);
          dst[i] = blit_fixtures::RandomPixel(rng, false);
          // Runs of `run` pixels in turn transparent, mixed and opaque (exactly 32 or above);
          // the key fills the transparent runs and now and then a mixed one.
          const size_t kind = (i / run) % 3;
          alpha[i] = uint8_t(kind == 0 ? 0 : kind == 2 ? 32 + (i % 9 == 0) * 8 : rng() % 33);
          if (kind == 0 || (kind == 1 && (i / run) % 2 == 0)) src[i] = key;
        }
        const std::string what = "length " + std::to_string(n) + " run " + std::to_string(run) + " opacity " +
                                 std::to_string(op);
        // Offset by one pixel so that the blocks start unaligned.
        std::vector<uint16_t> d(dst), want(dst);
        AlphaRow(d.data() + 1, src.data() + 1, alpha.data() + 1, n, op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = rule(dst[i], src[i], (uint32_t{alpha[i]} * op) >> 5);
        ASSERT_EQ(d, want) << "AlphaRow " << what;

        d = dst, want = dst;
        KeyAlphaRow(d.data() + 1, src.data() + 1, alpha.data() + 1, n, key, op, format);
        for (size_t i = 1; i <= n; ++i)
          want[i] = src[i] == key ? dst[i] : rule(dst[i], src[i], (uint32_t{alpha[i]} * op) >> 5);
        ASSERT_EQ(d, want) << "KeyAlphaRow " << what;

        d = dst, want = dst;
        KeyBlendRow(d.data() + 1, src.data() + 1, n, key, op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = src[i] == key ? dst[i] : rule(dst[i], src[i], op);
        ASSERT_EQ(d, want) << "KeyBlendRow " << what;

        d = dst, want = dst;
        BlendRow(d.data() + 1, src.data() + 1, n, op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = rule(dst[i], src[i], op);
        ASSERT_EQ(d, want) << "BlendRow " << what;

        d = dst, want = dst;
        BlendFillRow(d.data() + 1, n, src[n], op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = rule(dst[i], src[n], op);
        ASSERT_EQ(d, want) << "BlendFillRow " << what;

        // The copies blended on their way, into a row of their own (their last block is drawn
        // over the pixels it shares with the blocks before it).
        d = dst, want = dst;
        BlendFillFromRow(d.data() + 1, src.data() + 1, n, dst[0], op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = rule(src[i], dst[0], op);
        ASSERT_EQ(d, want) << "BlendFillFromRow " << what;

        d = dst, want = dst;
        BlendRunFromRect({1, 0, 0}, d.data() + 1, src.data() + 1, dst.data() + 1, n, op, format);
        for (size_t i = 1; i <= n; ++i) want[i] = rule(src[i], dst[i], op);
        ASSERT_EQ(d, want) << "BlendRunFromRect " << what;
      }
}

// Surfaces larger than the tiles and reversed runs the blitters gather at a time (more than
// 128 rows and 32 columns turned a quarter, rows longer than 512 pixels at 180 degrees, with
// ragged edges), on screens turned every way, against the rule.
TEST(BlitReference, LargeSurfacesOnTurnedScreensMatchTheRule) {
  const Placement placements[] = {{0, 0, 0, 0, 0, 0}, {-7, 3, 0, 0, 2, -5}};
  struct Sizes {
    int screenWidth, screenHeight, width, height;
  };
  for (const Sizes& size : {Sizes{170, 150, 157, 139}, Sizes{530, 12, 521, 9}})
    for (uint32_t format : {1u, 2u})
      for (uint32_t code : kCodes) {
        Screen screen(size.screenWidth, size.screenHeight, code, format);
        for (bool alpha : {false, true}) {
          TestSurface t;
          FillRandom(&t.s, size.width, size.height, alpha, format == 2, 5 + code);
          for (uint32_t mode : {SRCCOPY, BLEND_ALL, BLEND_KEYED, BLEND_KEYED_ALPHA})
            for (uint8_t op : {uint8_t(16), uint8_t(32)})
              for (const Placement& p : placements) {
                FillBackBufferRandom(&screen, format == 2, 3);
                const std::vector<uint16_t> before = screen.Buffer();
                ASSERT_TRUE(BlitSurface(&t.s, &screen.d, p.x, p.y, p.width, p.height, p.srcX, p.srcY, mode, op));
                const std::vector<uint16_t> fast = screen.Buffer();
                if (alpha || mode != BLEND_KEYED_ALPHA) {  // that mode needs an alpha plane
                  ASSERT_NE(fast, before) << Describe(format, code, alpha, mode, op, p);
                }
                screen.SetBuffer(before);
                BlitSurfaceReference(&t.s, &screen.d, p.x, p.y, p.width, p.height, p.srcX, p.srcY, mode, op);
                ASSERT_EQ(fast, screen.Buffer()) << Describe(format, code, alpha, mode, op, p);
              }
        }
      }
}

// Rows of 24-bit bytes packed by the row loop as PackColor packs each pixel, in both formats,
// at lengths around the vector widths.
TEST(BlitReference, PackedRowsArePackColorsPixels) {
  std::mt19937 rng(5);
  std::vector<uint8_t> bgr(3 * 700);
  for (uint8_t& b : bgr) b = uint8_t(rng());
  for (const auto& [redShift, greenDrop] : {std::pair<uint8_t, uint8_t>{11, 2}, {10, 3}})
    for (size_t n : {size_t(1), size_t(15), size_t(32), size_t(699)}) {
      Display display{};
      display.redShift = redShift;
      display.greenDrop = greenDrop;
      std::vector<uint16_t> got(n + 1, 0xABCD), want(n + 1, 0xABCD);
      PackBgrRow(got.data(), bgr.data() + 3, n, redShift, greenDrop);
      for (size_t x = 0; x < n; ++x) want[x] = PackColor(&display, bgr[3 + 3 * x + 2], bgr[3 + 3 * x + 1], bgr[3 + 3 * x]);
      ASSERT_EQ(got, want) << "red at " << int(redShift) << ", " << n << " pixels";
    }
}
