// The Imaging API's decoders over real files made here: PNG of every colour
// type, JPEG baseline, progressive, grey, CMYK and with an orientation tag, BMP
// of every depth and row order, GIF frames; their sizes, alpha flags and pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/imaging_helpers.h"

using namespace imaging_helpers;
using namespace picture_files;

namespace {

// The alpha runs through four steps along the diagonals: (0,0) gives 255, (1,0) gives 0 and (3,4)
// gives 37. Pixels with alpha 0 still carry the gradient's colour, so a decoder that premultiplies
// or clears them fails the comparison.
uint32_t Translucent(int x, int y) {
  static const uint8_t alphas[] = {255, 0, 128, 37};
  return (uint32_t{alphas[(x + y) % 4]} << 24) | (Gradient(x, y, 7, 5) & 0xFFFFFF);
}
uint32_t Opaque(int x, int y) { return Gradient(x, y, 7, 5); }
// Grey: all channels equal, taken from the rule's green.
uint32_t Grey(int x, int y) {
  uint32_t g = G(Gradient(x, y, 7, 5));
  return 0xFF000000u | (g << 16) | (g << 8) | g;
}
// Alpha from one rule and grey from the other, so a file with just a grey and an alpha channel can
// hold the result without loss.
uint32_t GreyTranslucent(int x, int y) { return (Translucent(x, y) & 0xFF000000u) | (Grey(x, y) & 0xFFFFFF); }
// Four colours, one of them transparent, for palettes.
uint32_t FourColours(int x, int y) {
  // Four entries fit a palette of 2 bits. The transparent one is blue, not black, so its colour
  // has to survive too. Along row 0 the indices run 0, 3, 2, 1, so neighbouring pixels differ.
  static const uint32_t c[] = {0xFFFF0000u, 0xFF00FF00u, 0x000000FFu, 0x80FFFFFFu};
  return c[(x * 3 + y) % 4];
}
// A checkerboard of the two values that 1-bit grey can store exactly.
uint32_t BlackWhite(int x, int y) { return (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u; }

}  // namespace

using ImagingDecoders = ImagingTest;

// The pixels are compared bit for bit, which works because PNG is lossless and each rule yields
// only colours its kind of file can hold. A new case needs a rule that fits its format in the same
// way.
TEST_F(ImagingDecoders, PngOfEveryKindDecodesToItsPixels) {
  struct Case {
    const char* what;
    PngSpec spec;
    PixelRule rule;
    // Whether the reported pixel format must carry the alpha flag. It is checked both ways, so an
    // opaque file that claims alpha fails as well.
    bool alpha;
  } cases[] = {
      {"RGBA", {7, 5, PNG_COLOR_TYPE_RGBA, 8, false}, Translucent, true},
      {"RGB", {7, 5, PNG_COLOR_TYPE_RGB, 8, false}, Opaque, false},
      {"palette with transparency", {7, 5, PNG_COLOR_TYPE_PALETTE, 8, false}, FourColours, true},
      {"palette of 2 bits", {7, 5, PNG_COLOR_TYPE_PALETTE, 2, false}, FourColours, true},
      {"grey", {7, 5, PNG_COLOR_TYPE_GRAY, 8, false}, Grey, false},
      {"grey 1 bit", {7, 5, PNG_COLOR_TYPE_GRAY, 1, false}, BlackWhite, false},
      {"grey with alpha", {7, 5, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, GreyTranslucent, true},
      {"16-bit RGBA", {7, 5, PNG_COLOR_TYPE_RGBA, 16, false}, Translucent, true},
      {"16-bit grey", {7, 5, PNG_COLOR_TYPE_GRAY, 16, false}, Grey, false},
      {"interlaced RGB", {7, 5, PNG_COLOR_TYPE_RGB, 8, true}, Opaque, false},
      {"interlaced RGBA", {7, 5, PNG_COLOR_TYPE_RGBA, 8, true}, Translucent, true},
  };
  for (const Case& c : cases) {
    Bytes file = MakePng(c.spec, c.rule);
    ASSERT_FALSE(file.empty()) << c.what;
    Ref<IImage> image;
    ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK) << c.what;
    ImageInfo info{};
    ASSERT_EQ(image->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.Width, 7u) << c.what;
    EXPECT_EQ(info.Height, 5u) << c.what;
    EXPECT_TRUE(info.RawDataFormat == ImageFormatPNG) << c.what;
    EXPECT_EQ((info.PixelFormat & PixelFormatAlpha) != 0, c.alpha) << c.what;
    std::vector<uint32_t> pixels;
    // Size 0 x 0 asks for the image at its own size, without scaling.
    ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK) << c.what;
    EXPECT_EQ(pixels, RulePixels(7, 5, c.rule)) << c.what;
  }
}

// JPEG is lossy, so the gradient itself can't be the expected result. The reference is a direct
// decode of the same bytes, and the two must agree exactly.
TEST_F(ImagingDecoders, JpegDecodesAsLibjpegDoesAndIgnoresOrientation) {
  struct Case {
    const char* what;
    JpegSpec spec;
  } cases[] = {
      {"baseline", {24, 16, false, false, 90, 0}},
      {"progressive", {24, 16, true, false, 90, 0}},
      {"grey", {24, 16, false, true, 90, 0}},
      {"turned by its tag", {24, 16, false, false, 90, 6}},
  };
  // Orientation 6 means a quarter turn: a decoder that obeyed the tag would report 16 x 24 instead
  // of 24 x 16.
  for (const Case& c : cases) {
    Bytes file = MakeJpeg(c.spec, [](int x, int y) { return Gradient(x, y, 24, 16); });
    Ref<IImage> image;
    ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK) << c.what;
    ImageInfo info{};
    image->GetImageInfo(&info);
    EXPECT_TRUE(info.RawDataFormat == ImageFormatJPEG);
    EXPECT_EQ(info.Width, 24u) << c.what;  // as stored, whatever the tag says
    EXPECT_EQ(info.Height, 16u) << c.what;
    EXPECT_EQ(info.PixelFormat & PixelFormatAlpha, 0u);
    int w = 0, h = 0;
    std::vector<uint32_t> direct = DecodeJpegDirectly(file, &w, &h);
    std::vector<uint32_t> pixels;
    ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK);
    EXPECT_EQ(pixels, direct) << c.what;
  }
}

// Inverted inks, as the usual writers store them: each colour byte scaled by the black byte,
// full black on the left half, about half on the right. Lossless quantisation leaves only the
// colour transform's rounding, a few steps at most.
TEST_F(ImagingDecoders, CmykJpegIsItsInksScaledByBlack) {
  const int W = 40, H = 24;
  // For a CMYK file the rule's top byte is the black byte, not alpha. 255 leaves a colour as it
  // is, and 0x80 brings 200 down to 200 * 128 / 255 = 100.
  auto inks = [&](int x, int y) { return (x < W / 2 ? 0xFF000000u : 0x80000000u) | (Gradient(x, y, W, H) & 0xFFFFFF); };
  Bytes file = MakeJpeg(JpegSpec{W, H, false, false, 100, 0, true}, inks);
  ASSERT_FALSE(file.empty());
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK);
  // The loop below indexes by W and H, so a short result must stop the test here.
  ASSERT_EQ(pixels.size(), size_t(W) * H);
  int worst = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint32_t ink = inks(x, y), got = pixels[size_t(y) * W + x];
      // The black byte must not come out as alpha: the right half is opaque too.
      EXPECT_EQ(A(got), 255) << x << "," << y;
      const uint8_t want[] = {R(ink), G(ink), B(ink)}, have[] = {R(got), G(got), B(got)};
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(want[c]) * A(ink) / 255 - int(have[c])));
    }
  // Only the largest error over the whole picture is judged, so one channel of one pixel that is
  // off by 5 fails the test.
  EXPECT_LE(worst, 4);
}

// Five columns take 15 bytes a row at 24 bits and 10 at 16 bits. BMP pads rows to a multiple of
// four, so these cases also cover skipping the padding.
TEST_F(ImagingDecoders, BmpOfEveryDepthAndRowOrder) {
  auto rule = [](int x, int y) { return Gradient(x, y, 5, 3); };
  // What each depth keeps of a colour.
  auto keep555 = [&](int x, int y) {
    uint32_t c = rule(x, y);
    // Widens 5 bits back to 8 by repeating the top bits below: 200 becomes 25, then 200 | 6 = 206.
    // Full 255 stays 255, where a plain shift would stop at 248.
    auto w5 = [](uint32_t v) { v >>= 3; return (v << 3) | (v >> 2); };
    return 0xFF000000u | (w5(R(c)) << 16) | (w5(G(c)) << 8) | w5(B(c));
  };
  auto keep565 = [&](int x, int y) {
    uint32_t c = rule(x, y);
    auto w5 = [](uint32_t v) { v >>= 3; return (v << 3) | (v >> 2); };
    // Green has 6 bits in 565, so it loses less: 200 becomes 50, then 200 | 3 = 203.
    auto w6 = [](uint32_t v) { v >>= 2; return (v << 2) | (v >> 4); };
    return 0xFF000000u | (w5(R(c)) << 16) | (w6(G(c)) << 8) | w5(B(c));
  };
  // Odd columns are translucent, even ones opaque. The colours are expected back unchanged, not
  // multiplied by alpha.
  auto translucent = [&](int x, int y) { return ((x % 2 ? 0x40u : 0xFFu) << 24) | (rule(x, y) & 0xFFFFFF); };
  struct Case {
    const char* what;
    BmpSpec spec;
    // What goes into the file and what must come out are separate rules because 16-bit files drop
    // low bits.
    PixelRule made;
    PixelRule want;
  } cases[] = {
      {"24 bits bottom-up", {5, 3, 24}, rule, rule},
      {"24 bits top-down", {5, 3, 24, true}, rule, rule},
      {"24 bits, size fields 0", {5, 3, 24, false, true}, rule, rule},
      {"24 bits, no pixel offset", {5, 3, 24, false, true, true}, rule, rule},
      {"32 bits", {5, 3, 32}, rule, rule},
      {"32 bits top-down", {5, 3, 32, true}, rule, rule},
      {"16 bits 555", {5, 3, 16}, rule, keep555},
      {"16 bits 565 fields", {5, 3, 16, true, false, false, {0xF800, 0x07E0, 0x001F, 0}}, rule, keep565},
      {"32 bits with alpha", {5, 3, 32, false, false, false, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}}, translucent,
       translucent},
  };
  for (const Case& c : cases) {
    Bytes file = MakeBmp(c.spec, c.made);
    Ref<IImage> image;
    ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK) << c.what;
    ImageInfo info{};
    image->GetImageInfo(&info);
    EXPECT_TRUE(info.RawDataFormat == ImageFormatBMP);
    EXPECT_EQ(info.Width, 5u);
    // A top-down BMP stores its height as a negative number, but the reported height is still 3.
    EXPECT_EQ(info.Height, 3u);
    std::vector<uint32_t> pixels;
    ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK) << c.what;
    EXPECT_EQ(pixels, RulePixels(5, 3, c.want)) << c.what;
  }
}

TEST_F(ImagingDecoders, BmpWithAPalette) {
  // 8 bits, 2 palette entries: written by hand.
  Bytes b = "BM";
  // File size, reserved fields and pixel offset are all 0, so the decoder has to work out where
  // the pixels start: 14 + 40 + 2 * 4 = 62.
  Put32(&b, 0), Put32(&b, 0), Put32(&b, 0);
  Put32(&b, 40), Put32(&b, 3), Put32(&b, 1), Put16(&b, 1), Put16(&b, 8), Put32(&b, 0), Put32(&b, 0);
  Put32(&b, 0), Put32(&b, 0), Put32(&b, 2), Put32(&b, 0);
  // Stored little-endian, 0x00112233 becomes the bytes 33 22 11 00, which is the blue, green, red
  // order of a BMP palette.
  Put32(&b, 0x00112233), Put32(&b, 0x00445566);
  // Three indices and one byte of row padding. The explicit length is needed because the data
  // contains zero bytes, where a plain C string would end.
  b += std::string("\x01\x00\x05\x00", 4);  // index 5 lies past the palette: black
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, b, image.out()), S_OK);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK);
  EXPECT_EQ(pixels, (std::vector<uint32_t>{0xFF445566u, 0xFF112233u, 0xFF000000u}));
}

TEST_F(ImagingDecoders, StillGifIsItsFirstFrameOverBlack) {
  // The frame covers only columns 1 to 2 and rows 1 to 2 of a 4 x 3 screen. The image must have
  // the screen's size, not the frame's.
  std::vector<GifFrame> frames(1);
  frames[0] = GifFrame{1, 1, 2, 2, {0, 1, 2, 1}, 5, 0, 2, false};  // index 2 transparent
  Bytes file = MakeGif(4, 3, {0xFF0000, 0x00FF00, 0x0000FF}, frames);
  Ref<IImage> image;
  ASSERT_EQ(ImageOf(factory_, file, image.out()), S_OK);
  ImageInfo info{};
  image->GetImageInfo(&info);
  EXPECT_TRUE(info.RawDataFormat == ImageFormatGIF);
  EXPECT_EQ(info.Width, 4u);
  EXPECT_EQ(info.Height, 3u);
  std::vector<uint32_t> pixels;
  ASSERT_EQ(PixelsOf(factory_, image.get(), 0, 0, &pixels), S_OK);
  const uint32_t K = 0xFF000000u, Rd = 0xFFFF0000u, Gn = 0xFF00FF00u;
  // Row 1 shows the frame's red and green. In row 2 the transparent index leaves black at column
  // 1, so the palette's blue appears nowhere.
  EXPECT_EQ(pixels, (std::vector<uint32_t>{K, K, K, K, K, Rd, Gn, K, K, K, Gn, K}));
}

TEST_F(ImagingDecoders, UnknownDataIsRefused) {
  Ref<IImage> image;
  EXPECT_TRUE(FAILED(ImageOf(factory_, "not a picture at all", image.out())));
  // A failed call must leave the reference empty, so no half-made image reaches the caller.
  EXPECT_FALSE(image);
  EXPECT_TRUE(FAILED(ImageOf(factory_, "", image.out())));
  Ref<IImageDecoder> decoder;
  // A BMP signature with nothing after it: creating the decoder must already fail, before any
  // decoding starts.
  Ref<IStream> s(StreamOf("BM"));
  EXPECT_TRUE(FAILED(factory_->CreateImageDecoder(s.get(), DecoderInitFlagBuiltIn1st, decoder.out())));
}
