// What the blitters draw, pinned case by case: clipping, the colour key, alpha
// and opacity weights, surface-to-surface alpha planes, copies into the back
// buffer with a brightness, and screen captures on every back-end.
#include <gtest/gtest.h>

#include "library/pixel_format.h"
#include "tests/library/blit_fixtures.h"
#include "tests/library/display_fakes.h"

using blit_fixtures::Screen;
using blit_fixtures::TestSurface;

namespace {

// A w x h surface whose pixel (x, y) is 100 + 10 y + x.
void Numbered(Surface* s, int w, int h) {
  ASSERT_TRUE(ReserveSurfacePixels(s, w, h));
  s->width = w;
  s->height = h;
  s->alphaBytes = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s->pixels[y * w + x] = static_cast<uint16_t>(100 + 10 * y + x);
}

void Flat(Surface* s, int w, int h, uint16_t colour) {
  ASSERT_TRUE(ReserveSurfacePixels(s, w, h));
  s->width = w;
  s->height = h;
  s->alphaBytes = 0;
  for (int i = 0; i < w * h; ++i) s->pixels[i] = colour;
}

void GiveAlpha(Surface* s, uint8_t value) {
  ASSERT_TRUE(ReserveSurfaceAlpha(s, s->width, s->height));
  std::memset(s->alpha, value, s->alphaBytes);
}

}  // namespace

TEST(Blit, ClippingAtEveryEdge) {
  Screen screen(6, 4, 0, 1);
  TestSurface t;
  Numbered(&t.s, 20, 10);
  struct Case {
    int x, y, srcX, srcY;
    int atX, atY;     // a logical pixel
    int want;         // its value, 0 when nothing reaches it
  } cases[] = {
      {-10, 0, 0, 0, 0, 0, 110},   // columns 10 and further from logical column 0
      {0, -3, 0, 0, 0, 0, 130},    // rows 3 and further from logical row 0
      {4, 2, 0, 0, 5, 3, 111},     // cut at the right and bottom edges
      {4, 2, 0, 0, 3, 1, 0},
      {0, 4, 0, 0, 0, 3, 0},       // below the last row: nothing
      {6, 0, 0, 0, 5, 0, 0},       // right of the last column: nothing
      {0, 0, -2, -1, 2, 1, 100},   // a negative source start moves the destination along
      {0, 0, -2, -1, 1, 1, 0},
      {0, 0, 18, 8, 1, 1, 209},    // the source's own right and bottom ends
      {0, 0, 18, 8, 2, 1, 0},
  };
  for (const Case& c : cases) {
    FillBackBuffer(&screen.d, 0);
    ASSERT_TRUE(BlitSurface(&t.s, &screen.d, c.x, c.y, 0, 0, c.srcX, c.srcY, SRCCOPY, 32));
    EXPECT_EQ(screen.At(c.atX, c.atY), c.want) << c.x << "," << c.y << " from " << c.srcX << "," << c.srcY;
  }
}

TEST(Blit, SurfaceWithoutPixelsIsRefused) {
  Screen screen(4, 3, 0, 1);
  TestSurface empty, other;
  EXPECT_FALSE(BlitSurface(&empty.s, &screen.d, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_FALSE(BlitSurfacePart(&empty.s, &screen.d, 0, 0, 4, 0, SRCCOPY, 32));
  Flat(&other.s, 2, 2, 5);
  EXPECT_FALSE(BlitSurfaceToSurface(&empty.s, &screen.d, &other.s, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_FALSE(BlitSurfaceToSurface(&other.s, &screen.d, &empty.s, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  // Pixels but everything clipped: true, nothing drawn.
  FillBackBuffer(&screen.d, 0);
  EXPECT_TRUE(BlitSurface(&other.s, &screen.d, 0, 7, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, 0));
  // A surface emptied to no width keeps its old buffer; its old colours are not drawn.
  TestSurface band;
  Flat(&band.s, 1, 3, 0x1234);
  band.s.width = 0;
  for (bool part : {false, true}) {
    EXPECT_TRUE(part ? BlitSurfacePart(&band.s, &screen.d, 0, 0, 4, 0, SRCCOPY, 32)
                     : BlitSurface(&band.s, &screen.d, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
    EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, 0)) << "part " << part;
  }
}

TEST(Blit, KeyedBlitLeavesEveryKeyPixelOutWhereverTheSourceStarts) {
  const uint16_t magenta = 0xF81F;
  Screen screen(4, 3, 0, 1);
  TestSurface t;
  Flat(&t.s, 4, 3, 0x07E0);
  t.s.pixels[0] = magenta;
  t.s.pixels[5] = magenta;
  t.s.pixels[11] = magenta;
  for (int srcX : {0, 1}) {
    FillBackBuffer(&screen.d, 0x11);
    ASSERT_TRUE(BlitSurface(&t.s, &screen.d, 0, 0, 0, 0, srcX, 1, BLEND_KEYED, 32));
    for (int x = 0; x + srcX < 4; ++x)
      for (int y = 0; y < 2; ++y) {
        uint16_t src = t.s.pixels[(y + 1) * 4 + x + srcX];
        EXPECT_EQ(screen.At(x, y), src == magenta ? 0x1111 : src) << x << "," << y << " from " << srcX;
      }
  }
}

TEST(Blit, SurfaceToSurfaceKeysOnTheFirstPixelOfTheSourceRectangle) {
  Display f{};
  UseRgb565Format(&f);
  TestSurface src, dst;
  Numbered(&src.s, 4, 3);
  src.s.pixels[0] = 7;       // the surface's first pixel: not the key here
  src.s.pixels[1 * 4 + 2] = 0x1234;  // source (2, 1): the rectangle's first pixel
  src.s.pixels[2 * 4 + 3] = 0x1234;
  Flat(&dst.s, 4, 3, 0);
  ASSERT_TRUE(BlitSurfaceToSurface(&dst.s, &f, &src.s, 0, 0, 0, 0, 2, 1, BLEND_KEYED, 32));
  EXPECT_EQ(dst.s.pixels[0], 0);            // the key itself
  EXPECT_EQ(dst.s.pixels[1], 113);          // source (3, 1)
  EXPECT_EQ(dst.s.pixels[4], 122);          // source (2, 2)
  EXPECT_EQ(dst.s.pixels[5], 0);            // source (3, 2), equal to the key
  // With x < 0 the key stays at srcX as passed (the first drawn row): source (2, 1) again,
  // although the drawing starts at column 3.
  Flat(&dst.s, 4, 3, 0);
  ASSERT_TRUE(BlitSurfaceToSurface(&dst.s, &f, &src.s, -1, 0, 0, 0, 2, 1, BLEND_KEYED, 32));
  EXPECT_EQ(dst.s.pixels[0], 113);
  EXPECT_EQ(dst.s.pixels[4], 0);            // source (3, 2) = 0x1234, the key
  // A negative srcX is clipped into the source first: the key is column 0 of the first row.
  Flat(&dst.s, 4, 3, 0);
  ASSERT_TRUE(BlitSurfaceToSurface(&dst.s, &f, &src.s, 0, 0, 0, 0, -1, 0, BLEND_KEYED, 32));
  EXPECT_EQ(dst.s.pixels[1], 0);            // source (0, 0) = 7 is the key
  EXPECT_EQ(dst.s.pixels[2], 101);
}

TEST(Blit, AlphaAndOpacityWeights) {
  // Blending white toward black: half way gives the middle of each channel.
  Screen screen(2, 1, 0, 1);
  TestSurface t;
  Flat(&t.s, 1, 1, 0xFFFF);
  const uint16_t half = BlendPixel(0, 0xFFFF, 16, 16, 0x07E0F81F);
  EXPECT_EQ(half, 0x7BEF);
  struct Case {
    int alpha;  // -1: no alpha plane
    uint32_t mode;
    uint8_t opacity;
    uint16_t want;
  } cases[] = {
      {32, BLEND_KEYED_ALPHA, 32, 0xFFFF}, {16, BLEND_KEYED_ALPHA, 32, half}, {32, BLEND_KEYED_ALPHA, 16, half},
      {32, SRCCOPY, 16, half},             // SRCCOPY with an alpha plane still blends by it
      {32, SRCCOPY, 0, 0},                 // opacity 0: nothing changes
      {0, BLEND_ALL, 32, 0},               {-1, BLEND_KEYED_ALPHA, 32, 0},  // no plane: nothing drawn
      {-1, BLEND_ALL, 16, half},           {-1, SRCCOPY, 0, 0xFFFF},        // SRCCOPY ignores the opacity
      {-1, 99, 32, 0},                     {32, BLEND_ALL, 200, 0xFFFF},    // opacity above 32 counts as 32
  };
  for (const Case& c : cases) {
    if (c.alpha >= 0)
      GiveAlpha(&t.s, static_cast<uint8_t>(c.alpha));
    else
      t.s.alphaBytes = 0;
    FillBackBuffer(&screen.d, 0);
    // The key is the pixel itself: only BLEND_KEYED_ALPHA tests it, so take a 2-pixel surface
    // whose first pixel differs.
    TestSurface two;
    Flat(&two.s, 2, 1, 0xFFFF);
    two.s.pixels[0] = 1;
    if (c.alpha >= 0) GiveAlpha(&two.s, static_cast<uint8_t>(c.alpha));
    ASSERT_TRUE(BlitSurface(&two.s, &screen.d, 0, 0, 0, 0, 0, 0, c.mode, c.opacity));
    EXPECT_EQ(screen.At(1, 0), c.want) << "alpha " << c.alpha << " mode " << c.mode << " opacity " << int(c.opacity);
  }
}

TEST(Blit, KeyedBlendInRgb555FollowsTheFormula) {
  Screen screen(3, 1, 0, 2);
  TestSurface t;
  Flat(&t.s, 3, 1, 0x7C00);  // red, the key
  t.s.pixels[1] = 0x03E0;    // green
  t.s.pixels[2] = 0x001F;    // blue
  FillBackBuffer(&screen.d, 0);
  for (int i = 0; i < 3; ++i) screen.d.backBuffer[i] = 0x7FFF;
  ASSERT_TRUE(BlitSurface(&t.s, &screen.d, 0, 0, 0, 0, 0, 0, BLEND_KEYED, 8));
  EXPECT_EQ(screen.At(0, 0), 0x7FFF);
  EXPECT_EQ(screen.At(1, 0), BlendPixel(0x7FFF, 0x03E0, 8, 15, 0x01F07C1F));
  EXPECT_EQ(screen.At(2, 0), BlendPixel(0x7FFF, 0x001F, 8, 15, 0x01F07C1F));
  // 8/32 of the way from white to green: red and blue 31 - 7.75 rounded down, green 31.
  EXPECT_EQ(screen.At(1, 0), (23 << 10) | (31 << 5) | 23);
}

TEST(Blit, SurfaceToSurfaceAlphaPlanes) {
  Display f{};
  UseRgb565Format(&f);
  TestSurface src, dst;
  Flat(&src.s, 2, 1, 0xFFFF);
  GiveAlpha(&src.s, 32);
  src.s.alpha[1] = 0;
  Flat(&dst.s, 2, 1, 0);
  GiveAlpha(&dst.s, 5);
  ASSERT_TRUE(BlitSurfaceToSurface(&dst.s, &f, &src.s, 0, 0, 0, 0, 0, 0, SRCCOPY, 16));
  EXPECT_EQ(dst.s.pixels[0], 0x7BEF);
  EXPECT_EQ(dst.s.alpha[0], 16);  // the scaled source alpha where the source shows
  EXPECT_EQ(dst.s.pixels[1], 0);
  EXPECT_EQ(dst.s.alpha[1], 5);   // left where it does not
  // A source without a plane onto one with a plane: keyed, the alpha becomes the opacity,
  // whatever the mode (SRCCOPY included).
  TestSurface plain;
  Flat(&plain.s, 2, 1, 0x1111);
  plain.s.pixels[1] = 0x2222;
  GiveAlpha(&dst.s, 5);
  Flat(&dst.s, 2, 1, 0);
  GiveAlpha(&dst.s, 5);
  ASSERT_TRUE(BlitSurfaceToSurface(&dst.s, &f, &plain.s, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(dst.s.pixels[0], 0);
  EXPECT_EQ(dst.s.alpha[0], 5);
  EXPECT_EQ(dst.s.pixels[1], 0x2222);
  EXPECT_EQ(dst.s.alpha[1], 32);
}

TEST(Blit, PartStretchesOneColourPerRowWithOneWeight) {
  Screen screen(5, 4, 0, 1);
  TestSurface t;
  Numbered(&t.s, 1, 4);  // colours 100, 110, 120, 130
  FillBackBuffer(&screen.d, 0);
  ASSERT_TRUE(BlitSurfacePart(&t.s, &screen.d, 1, -1, 3, 0, SRCCOPY, 32));
  EXPECT_EQ(screen.At(0, 0), 0);
  EXPECT_EQ(screen.At(1, 0), 110);  // the first colour skipped
  EXPECT_EQ(screen.At(3, 2), 130);
  EXPECT_EQ(screen.At(4, 2), 0);
  EXPECT_EQ(screen.At(1, 3), 0);
  // With alpha the first drawn row's alpha weighs every row: 0 there draws nothing at all.
  GiveAlpha(&t.s, 32);
  t.s.alpha[1] = 0;
  FillBackBuffer(&screen.d, 0);
  ASSERT_TRUE(BlitSurfacePart(&t.s, &screen.d, 0, -1, 5, 0, BLEND_KEYED_ALPHA, 32));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(20, 0));
  ASSERT_TRUE(BlitSurfacePart(&t.s, &screen.d, 0, 0, 5, 0, BLEND_KEYED_ALPHA, 32));
  EXPECT_EQ(screen.At(0, 0), 0);    // colour 100 is the key
  EXPECT_EQ(screen.At(2, 1), 110);
}

TEST(Blit, TurnedScreensDrawUpright) {
  // The same picture on a screen at every orientation reads the same in logical coordinates.
  for (uint32_t code : {0u, 1u, 2u, 4u}) {
    Screen screen(4, 6, code, 1);
    TestSurface t;
    Numbered(&t.s, 3, 2);
    FillBackBuffer(&screen.d, 0);
    ASSERT_TRUE(BlitSurface(&t.s, &screen.d, 1, 2, 0, 0, 0, 0, BLEND_ALL, 32));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(screen.At(1 + x, 2 + y), 100 + 10 * y + x) << "code " << code;
    EXPECT_EQ(screen.At(0, 2), 0);
  }
}

// The darkened copy is the blend formula's scaling of every pixel, for every pixel value,
// every brightness and both formats.
TEST(Blit, DarkenedCopyScalesEveryPixelByTheFormula) {
  for (uint32_t format : {1u, 2u}) {
    Screen screen(256, 256, 0, format);
    TestSurface all;
    ASSERT_TRUE(ReserveSurfacePixels(&all.s, 256, 256));
    all.s.width = all.s.height = 256;
    for (uint32_t v = 0; v < 65536; ++v) all.s.pixels[v] = static_cast<uint16_t>(v);
    for (uint32_t level = 0; level < 32; ++level) {
      ASSERT_TRUE(CopyToBackBuffer(&all.s, &screen.d, static_cast<uint8_t>(level)));
      const std::vector<uint16_t> seen = screen.Buffer();
      int wrong = 0;
      for (uint32_t v = 0; v < 65536; ++v)
        wrong += seen[v] != ScalePixel(v, level, screen.d.formatShift, screen.d.spreadMask) ? 1 : 0;
      EXPECT_EQ(wrong, 0) << "format " << format << " brightness " << level;
    }
  }
}

// The background and a band over it in one pass against the two calls one after the other,
// on screens at every turn (each takes the one pass), in both formats, with the band inside,
// cut at every edge, of every weight, with and without an alpha plane, at full and lower
// brightness.
TEST(Blit, CopyUnderPartGivesTheCopyThenThePart) {
  struct Band {
    int x, y, width, height;
  };
  const Band bands[] = {{0, 20, 37, 15}, {5, 3, 20, 9}, {-4, -6, 50, 12}, {30, 33, 40, 10}, {0, 50, 37, 5}};
  int compared = 0;
  for (uint32_t format : {1u, 2u})
    for (uint32_t code : {0u, 1u, 2u, 4u}) {
      Screen screen(37, 41, code, format);
      TestSurface background;
      blit_fixtures::FillRandom(&background.s, 37, 41, false, format == 2, 3);
      for (bool alpha : {false, true})
        for (const Band& b : bands)
          for (uint8_t op : {uint8_t(0), uint8_t(13), uint8_t(32)})
            for (uint8_t brightness : {uint8_t(32), uint8_t(20)}) {
              TestSurface band;
              blit_fixtures::FillRandom(&band.s, 1, b.height, alpha, format == 2, 9 + b.y);
              blit_fixtures::FillBackBufferRandom(&screen, format == 2, 5);
              const BackgroundBand one{&band.s, b.x, b.y, b.width, op};
              ASSERT_TRUE(CopyToBackBufferUnderParts(&background.s, &screen.d, brightness, &one, 1));
              const std::vector<uint16_t> onePass = screen.Buffer();
              blit_fixtures::FillBackBufferRandom(&screen, format == 2, 5);
              ASSERT_TRUE(CopyToBackBuffer(&background.s, &screen.d, brightness));
              BlitSurfacePart(&band.s, &screen.d, b.x, b.y, b.width, 0, BLEND_ALL, op);
              ASSERT_EQ(onePass, screen.Buffer()) << "format " << format << " code " << code << " alpha " << alpha
                                                  << " band at " << b.x << "," << b.y << " opacity " << int(op)
                                                  << " brightness " << int(brightness);
              ++compared;
            }
    }
  EXPECT_EQ(compared, 2 * 4 * 2 * 5 * 3 * 2);
  // Two bands, given either way round: apart (one pass), and meeting (drawn in their order).
  for (uint32_t code : {0u, 1u, 2u, 4u}) {
    Screen screen(37, 41, code, 1);
    TestSurface background, upper, lower;
    blit_fixtures::FillRandom(&background.s, 37, 41, false, false, 4);
    blit_fixtures::FillRandom(&upper.s, 1, 10, true, false, 6);
    blit_fixtures::FillRandom(&lower.s, 1, 12, false, false, 8);
    for (int lowerY : {30, 6})
      for (bool upperFirst : {true, false}) {
        const BackgroundBand u{&upper.s, 0, 2, 37, 20}, l{&lower.s, 3, lowerY, 30, 11};
        const BackgroundBand bands[] = {upperFirst ? u : l, upperFirst ? l : u};
        ASSERT_TRUE(CopyToBackBufferUnderParts(&background.s, &screen.d, 32, bands, 2));
        const std::vector<uint16_t> onePass = screen.Buffer();
        ASSERT_TRUE(CopyToBackBuffer(&background.s, &screen.d, 32));
        for (const BackgroundBand& b : bands) BlitSurfacePart(b.part, &screen.d, b.x, b.y, b.width, 0, BLEND_ALL, b.opacity);
        ASSERT_EQ(onePass, screen.Buffer())
            << "code " << code << " lower band at " << lowerY << " upper first " << upperFirst;
      }
  }
  // Without background pixels the back buffer is cleared and the band still drawn over it.
  Screen screen(8, 8, 0, 1);
  TestSurface empty, band;
  Flat(&band.s, 1, 8, 0xFFFF);
  const BackgroundBand white{&band.s, 0, 2, 8, 32};
  EXPECT_FALSE(CopyToBackBufferUnderParts(&empty.s, &screen.d, 32, &white, 1));
  EXPECT_EQ(screen.At(0, 0), 0);
  EXPECT_EQ(screen.At(3, 4), 0xFFFF);
}

TEST(Blit, CopyToBackBuffer) {
  Screen screen(4, 3, 0, 1);
  TestSurface t;
  Flat(&t.s, 4, 3, 0xFFFF);
  ASSERT_TRUE(CopyToBackBuffer(&t.s, &screen.d, 32));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, 0xFFFF));
  ASSERT_TRUE(CopyToBackBuffer(&t.s, &screen.d, 16));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, ScalePixel(0xFFFF, 16, 16, 0x07E0F81F)));
  ASSERT_TRUE(CopyToBackBuffer(&t.s, &screen.d, 0));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, 0));
  // A surface larger than the screen: only the back buffer's pixels are written (a surface
  // counted past them would overrun it).
  TestSurface big;
  Flat(&big.s, 10, 10, 0xFFFF);
  ASSERT_TRUE(CopyToBackBuffer(&big.s, &screen.d, 16));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, ScalePixel(0xFFFF, 16, 16, 0x07E0F81F)));
  ASSERT_TRUE(CopyToBackBuffer(&big.s, &screen.d, 32));
  // Without pixels: the back buffer is cleared.
  TestSurface empty;
  EXPECT_FALSE(CopyToBackBuffer(&empty.s, &screen.d, 32));
  EXPECT_EQ(screen.Buffer(), std::vector<uint16_t>(12, 0));
}

TEST(Blit, CaptureOfTheRawFrameBuffer) {
  Screen screen(4, 3, 1, 1);
  screen.blocks.NumberPixels();
  TestSurface t;
  ASSERT_TRUE(CaptureScreen(&t.s, &screen.d));
  EXPECT_EQ(t.s.width, screen.d.screenWidth);
  EXPECT_EQ(t.s.height, screen.d.screenHeight);
  EXPECT_EQ(t.s.alphaBytes, 0u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.s.pixels[i], i + 1);
  // The capture goes back into the back buffer as it was.
  ASSERT_TRUE(CopyToBackBuffer(&t.s, &screen.d, 32));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(screen.d.backBuffer[i], i + 1);
}

TEST(Blit, FailedCaptureLeavesBlackPixels) {
  Screen screen(4, 3, 0, 1);
  TestSurface t;
  Flat(&t.s, 4, 3, 0xFFFF);
  screen.d.framePointer = nullptr;  // nothing to read
  EXPECT_FALSE(CaptureScreen(&t.s, &screen.d));
  EXPECT_EQ(t.s.width, 4);
  EXPECT_EQ(std::vector<uint16_t>(t.s.pixels, t.s.pixels + 12), std::vector<uint16_t>(12, 0));
}

TEST(Blit, CaptureThroughDirectDrawLocksTheSurface) {
  testing_support::ScreenBlocks blocks(testing_support::ScreenBlocksOptions{4, 3, 1, 0});
  display_fakes::RecordingDirectDraw dd(display_fakes::SurfaceLayout{}, 12);
  for (int i = 0; i < 12; ++i) dd.buffer[i] = static_cast<uint16_t>(50 + i);
  Display d{};
  ConstructDisplay(&d);
  uint8_t backEnd = BACKEND_DIRECTDRAW;
  ASSERT_EQ(InitDisplay(&d, nullptr, &backEnd), 1);
  ASSERT_EQ(backEnd, BACKEND_DIRECTDRAW);
  const size_t unlocks = dd.frames.size();
  TestSurface t;
  ASSERT_TRUE(CaptureScreen(&t.s, &d));
  EXPECT_EQ(dd.frames.size(), unlocks + 1);  // locked and unlocked around the copy
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.s.pixels[i], 50 + i);
  DestroyDisplay(&d);
}

TEST(Blit, CaptureThroughGdiReadsTheScreenInRgb565) {
  testing_support::ScreenBlocks blocks(testing_support::ScreenBlocksOptions{4, 3, 1, 0});
  for (int i = 0; i < 12; ++i) blocks.pixels()[i] = static_cast<uint16_t>(0x1000 * i + 0x0FFF);
  Display d{};
  ConstructDisplay(&d);
  uint8_t backEnd = BACKEND_GDI;
  ASSERT_EQ(InitDisplay(&d, nullptr, &backEnd), 1);
  ASSERT_EQ(backEnd, BACKEND_GDI);
  TestSurface t;
  ASSERT_TRUE(CaptureScreen(&t.s, &d));
  ASSERT_EQ(t.s.width, 4);
  // Through the 16-bit DIB (RGB555) the low green bit is lost; rows come out top first.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.s.pixels[i], (0x1000 * i + 0x0FFF) & ~0x20) << i;
  DestroyDisplay(&d);
}
