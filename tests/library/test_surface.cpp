// Surfaces and the pixel formulas: blend, scale and pack in both formats,
// sizing and fills, colour-key alpha, alpha bands and GIF frame delays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "library/display.h"
#include "library/pixel_format.h"
#include "library/surface.h"
#include "tests/library/surface_fixtures.h"

namespace {

using surface_fixtures::CountedBitmap;
using surface_fixtures::CountedImage;

// A Display of the format on a 6 x 5 screen.
Display FormatDisplay(bool rgb555) {
  // The namespace in front is needed: this function has the same name, and an unqualified call
  // would call itself without end.
  Display d = surface_fixtures::FormatDisplay(rgb555);
  d.screenWidth = 6;
  d.screenHeight = 5;
  return d;
}

std::vector<uint8_t> Row(const Surface& s, int y) {
  // The alpha plane has one byte per pixel and no padding between rows, so row y starts at y *
  // width. The surface must already have an alpha buffer.
  return std::vector<uint8_t>(s.alpha + y * s.width, s.alpha + (y + 1) * s.width);
}

}  // namespace

TEST(PixelFormat, ConstantsOfBothFormats) {
  Display d565 = FormatDisplay(false), d555 = FormatDisplay(true);
  EXPECT_EQ(d565.formatShift, 16);
  // The mask is the colour with its green channel moved up by formatShift: 0x07E0 << 16 joined
  // with red and blue, 0xF81F. Each channel then has at least five free bits above it, enough for
  // a product with a weight of up to 32 without running into its neighbour.
  EXPECT_EQ(d565.spreadMask, 0x07E0F81Fu);
  EXPECT_EQ(d565.imagingFormat, 0x00021006u);
  EXPECT_EQ(d565.formatTag, 128u);
  EXPECT_EQ(d555.formatShift, 15);
  EXPECT_EQ(d555.redShift, 10);
  EXPECT_EQ(d555.greenDrop, 3);
  // The same layout with a shift of 15: 0x03E0 << 15 is 0x01F00000, joined with 0x7C1F.
  EXPECT_EQ(d555.spreadMask, 0x01F07C1Fu);
  EXPECT_EQ(d555.greenMask, 0x03E0u);
  EXPECT_EQ(d555.imagingFormat, 0x00021005u);
  EXPECT_EQ(d555.formatTag, 64u);
}

TEST(PixelFormat, PackColorTable) {
  // Low bits are dropped, not rounded. For 8, 4, 8 the 5-6-5 form keeps 1 in each channel, 0x0821,
  // while 5-5-5 loses a third green bit, so 4 >> 3 is 0 and 0x0401 remains. With 7, 3, 7 nothing
  // is left in either format.
  struct Case {
    int r, g, b;
    uint16_t p565, p555;
  } cases[] = {
      {255, 255, 255, 0xFFFF, 0x7FFF}, {0, 255, 0, 0x07E0, 0x03E0}, {255, 0, 0, 0xF800, 0x7C00},
      {0, 0, 255, 0x001F, 0x001F},     {8, 4, 8, 0x0821, 0x0401},   {7, 3, 7, 0x0000, 0x0000},
      {128, 128, 128, 0x8410, 0x4210},
  };
  Display d565 = FormatDisplay(false), d555 = FormatDisplay(true);
  for (const Case& c : cases) {
    EXPECT_EQ(PackColor(&d565, c.r, c.g, c.b), c.p565) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(PackColor(&d555, c.r, c.g, c.b), c.p555) << c.r << "," << c.g << "," << c.b;
  }
  // A channel above 255 is cut after its shift, and the result to 16 bits.
  EXPECT_EQ(PackColor(&d565, 256, 0, 0), 0x0000);
}

TEST(PixelFormat, BlendTable) {
  // The weight w belongs to s and runs from 0 to 32; d gets the remaining 32 - w. For 0xF800 and
  // 0x001F at 8, red is 31 * 24 / 32 = 23 and blue is 31 * 8 / 32 = 7, both rounded down, which
  // packs to 0xB807.
  struct Case {
    uint16_t d, s;
    uint32_t w;
    uint16_t result;
  };
  const Case cases565[] = {
      {0x0000, 0xFFFF, 32, 0xFFFF}, {0x1234, 0xABCD, 32, 0xABCD}, {0x1234, 0xABCD, 0, 0x1234},
      {0x0000, 0xFFFF, 16, 0x7BEF},  // every channel halved: 15, 31, 15
      {0xFFFF, 0x0000, 16, 0x7BEF}, {0xF800, 0x001F, 8, 0xB807}, {0x07E0, 0x0000, 1, 0x07A0},
  };
  const Case cases555[] = {
      {0x0000, 0x7FFF, 32, 0x7FFF}, {0x1234, 0x2BCD, 32, 0x2BCD}, {0x1234, 0x2BCD, 0, 0x1234},
      {0x0000, 0x7FFF, 16, 0x3DEF}, {0x7FFF, 0x0000, 16, 0x3DEF}, {0x7C00, 0x001F, 8, 0x5C07},
  };
  Display d565 = FormatDisplay(false), d555 = FormatDisplay(true);
  for (const Case& c : cases565)
    EXPECT_EQ(Blend(&d565, c.d, c.s, c.w), c.result) << std::hex << c.d << " " << c.s << " w" << std::dec << c.w;
  for (const Case& c : cases555)
    EXPECT_EQ(Blend(&d555, c.d, c.s, c.w), c.result) << std::hex << c.d << " " << c.s << " w" << std::dec << c.w;
}

TEST(PixelFormat, ScaleTable) {
  Display d565 = FormatDisplay(false), d555 = FormatDisplay(true);
  EXPECT_EQ(Scale(&d565, 0xFFFF, 32), 0xFFFF);
  EXPECT_EQ(Scale(&d565, 0xFFFF, 0), 0x0000);
  EXPECT_EQ(Scale(&d565, 0xFFFF, 16), 0x7BEF);
  EXPECT_EQ(Scale(&d565, 0xFFFF, 31), 0xF7BE);  // 31*31/32 = 30, 63*31/32 = 61
  EXPECT_EQ(Scale(&d555, 0x7FFF, 16), 0x3DEF);
  // All three channels are 31 * 31 / 32 = 30 here, as 5-5-5 has no wider green.
  EXPECT_EQ(Scale(&d555, 0x7FFF, 31), 0x7BDE);
  EXPECT_EQ(Scale(&d555, 0x0421, 31), 0x0000);  // 1 * 31 / 32 rounds down
}

TEST(Surface, ConstructAndSize) {
  Surface s;
  // A width other than 0 beforehand shows that ConstructSurface really clears the field.
  s.width = 7;
  ConstructSurface(&s);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.pixels, nullptr);
  EXPECT_EQ(s.frameDelays, nullptr);
  s.width = 3;
  s.height = 9;
  SIZE size = GetSurfaceSize(&s);
  EXPECT_EQ(size.cx, 3);
  EXPECT_EQ(size.cy, 9);
}

TEST(Surface, CreateFilledSurfaceSizesFillsAndDropsAlpha) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  // A size of 0 x 0 stands for the screen, 6 x 5 in this Display. That makes 30 pixels, so 60
  // pixel bytes and 30 alpha bytes, and index 29 is the last of each.
  ASSERT_TRUE(CreateFilledSurface(&s, &d, 0, 0, 0xFF, 1, 32));
  EXPECT_EQ(s.width, 6);  // the screen size
  EXPECT_EQ(s.height, 5);
  EXPECT_EQ(s.pixelBytes, 60u);
  EXPECT_EQ(s.alphaBytes, 30u);
  EXPECT_EQ(s.pixels[29], 0xFFFF);
  EXPECT_EQ(s.alpha[29], 32);
  uint8_t* alphaBuffer = s.alpha;
  ASSERT_TRUE(CreateFilledSurface(&s, &d, 2, 3, 0, 0, 0));
  // Whether a surface has alpha is told by alphaBytes, not by the pointer, which may still lead to
  // a buffer from an earlier use.
  EXPECT_EQ(s.alphaBytes, 0u);  // no plane, though the buffer is kept
  EXPECT_EQ(s.alpha, alphaBuffer);
  EXPECT_EQ(s.pixelBytes, 12u);
  EXPECT_EQ(s.pixels[5], 0);
  DestroySurface(&s);
}

TEST(Surface, RefusedSizeKeepsTheSurface) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  ASSERT_TRUE(CreateFilledSurface(&s, &d, 2, 2, 7, 1, 5));
  uint16_t* pixels = s.pixels;
  // In 32-bit arithmetic this product would wrap to 0 and look like a tiny surface, so the size
  // has to be checked in a wider type.
  EXPECT_FALSE(CreateFilledSurface(&s, &d, 1 << 20, 1 << 20, 0, 0, 0));  // 2^40 pixels: above the cap
  EXPECT_FALSE(CreateFilledSurface(&s, &d, -3, 2, 0, 0, 0));
  // The refusal must come before the old buffer is touched: address, sizes and counts are all
  // those of the 2 x 2 surface.
  EXPECT_EQ(s.pixels, pixels);
  EXPECT_EQ(s.pixelBytes, 8u);
  EXPECT_EQ(s.width, 2);
  EXPECT_EQ(s.alphaBytes, 4u);
  // 70000 * 70000 is 4900000000, more than 32 bits can hold, so the reserve function must catch an
  // overflowing size by itself too.
  EXPECT_FALSE(ReserveSurfacePixels(&s, 70000, 70000));
  EXPECT_EQ(s.pixelBytes, 8u);
  DestroySurface(&s);
}

TEST(Surface, DestroyFreesAndReleases) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  CreateFilledSurface(&s, &d, 2, 2, 0, 1, 0);
  CountedImage image;
  CountedBitmap bitmap;
  // The surface gives up one reference to each image when it is destroyed; these objects count
  // those releases.
  s.sourceImage = &image;
  s.bitmapImage = &bitmap;
  DestroySurface(&s);
  EXPECT_EQ(image.releases, 1);
  EXPECT_EQ(bitmap.releases, 1);
  EXPECT_EQ(s.pixels, nullptr);
  EXPECT_EQ(s.alpha, nullptr);
  EXPECT_EQ(s.sourceImage, nullptr);
  EXPECT_EQ(s.width, 2);  // sizes and counts stay
  EXPECT_EQ(s.pixelBytes, 8u);
  // The first call set the pointers to null, so the second finds nothing to release and the count
  // stays at 1.
  DestroySurface(&s);  // twice is harmless
  EXPECT_EQ(image.releases, 1);
}

TEST(Surface, ColorKeyAlpha) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  // The surface is made without alpha, so the plane checked below is the work of
  // MakeColorKeyAlpha.
  CreateFilledSurface(&s, &d, 3, 2, 0x11, 0, 0);
  ASSERT_TRUE(MakeColorKeyAlpha(&s, 20));
  EXPECT_EQ(s.alphaBytes, 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.alpha[i], 0);  // all equal the key
  // Two pixels now differ from the first one. They get the opacity 20, while those still equal to
  // pixels[0] stay at 0.
  s.pixels[2] = 0x1234;
  s.pixels[5] = 0x0001;
  ASSERT_TRUE(MakeColorKeyAlpha(&s, 20));
  const uint8_t expected[6] = {0, 0, 20, 0, 0, 20};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.alpha[i], expected[i]) << i;
  Surface empty;
  ConstructSurface(&empty);
  EXPECT_FALSE(MakeColorKeyAlpha(&empty, 20));
  DestroySurface(&s);
}

TEST(Surface, AlphaBandCutAtTheEdges) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  CreateFilledSurface(&s, &d, 40, 2, 0, 0, 0);

  // bandWidth 48: third 16, step 2. From -20: 32 in columns 0-11, then 30, 28, ... 0 in 12-27.
  ASSERT_TRUE(MakeAlphaBand(&s, -20, 48));
  std::vector<uint8_t> want(40, 0);
  for (int c = 0; c < 12; ++c) want[c] = 32;
  for (int c = 12; c < 28; ++c) want[c] = static_cast<uint8_t>(32 - (c - 12 + 1) * 2);
  EXPECT_EQ(Row(s, 0), want);
  EXPECT_EQ(Row(s, 1), want);

  // From -40: 14, 12, ... 0 in columns 0-7, 0 elsewhere.
  ASSERT_TRUE(MakeAlphaBand(&s, -40, 48));
  want.assign(40, 0);
  for (int c = 0; c < 8; ++c) want[c] = static_cast<uint8_t>(14 - 2 * c);
  EXPECT_EQ(Row(s, 0), want);

  // From -48 nothing is written.
  ASSERT_TRUE(MakeAlphaBand(&s, -48, 48));
  EXPECT_EQ(Row(s, 1), std::vector<uint8_t>(40, 0));

  // From 10: the rising ramp 2 .. 32 in 10-25, the full zone from 26 cut at the right edge.
  ASSERT_TRUE(MakeAlphaBand(&s, 10, 48));
  want.assign(40, 0);
  for (int c = 10; c < 26; ++c) want[c] = static_cast<uint8_t>((c - 10 + 1) * 2);
  for (int c = 26; c < 40; ++c) want[c] = 32;
  EXPECT_EQ(Row(s, 0), want);
  DestroySurface(&s);
}

TEST(Surface, AlphaBandRefusals) {
  Display d = FormatDisplay(false);
  Surface s;
  ConstructSurface(&s);
  CreateFilledSurface(&s, &d, 10, 1, 0, 1, 9);
  EXPECT_FALSE(MakeAlphaBand(&s, 11, 48));  // start beyond the width
  // 2 / 3 is 0 in whole numbers, and a ramp over 0 columns has no step that could be computed.
  EXPECT_FALSE(MakeAlphaBand(&s, 0, 2));    // no third to ramp over
  EXPECT_EQ(s.alpha[0], 9);                 // nothing changed
  EXPECT_EQ(s.alphaBytes, 10u);
  // 3 is the smallest width with a third of at least one column.
  ASSERT_TRUE(MakeAlphaBand(&s, 10, 3));  // start at the width itself is allowed: nothing to see
  EXPECT_EQ(s.alpha[9], 0);
  DestroySurface(&s);
}

TEST(Surface, GifFrameDelays) {
  Surface s;
  ConstructSurface(&s);
  // Without a stored item the delay is 0, the same answer as for a frame number out of range.
  EXPECT_EQ(GetGifFrameDelay(&s, 1), 0);
  int32_t delays[3] = {10, 25, 7};
  // The length is in bytes: three 32-bit values make 12, and that bounds the frame numbers to 1
  // through 3.
  PropertyItem item{PropertyTagFrameDelay, sizeof delays, PropertyTagTypeLong, delays};
  ASSERT_TRUE(StoreFrameDelays(&s, &item));
  delays[0] = 99;  // the surface holds its own copy
  EXPECT_EQ(GetGifFrameDelay(&s, 1), 10);
  EXPECT_EQ(GetGifFrameDelay(&s, 2), 25);
  EXPECT_EQ(GetGifFrameDelay(&s, 3), 7);
  EXPECT_EQ(GetGifFrameDelay(&s, 4), 0);  // beyond the item's count
  EXPECT_EQ(GetGifFrameDelay(&s, 0), 0);
  EXPECT_EQ(s.frameDelays->item.id, static_cast<PROPID>(PropertyTagFrameDelay));
  DestroySurface(&s);
  EXPECT_EQ(s.frameDelays, nullptr);
}
