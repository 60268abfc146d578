// Loading pictures into surfaces: the sizing rules, every scale mode for every
// kind of file with the pixels checked against what the file holds (or what
// libjpeg-turbo decodes) in 16 bits, alpha planes, kept images, failures.
#include <gtest/gtest.h>

#include "library/image_render.h"
#include "platform/files/files.h"
#include "platform/imaging/limits.h"
#include "platform/kernel/errors.h"
#include "tests/library/image_fixtures.h"

using namespace image_fixtures;
using namespace picture_files;

TEST(ImageSizes, FitKeepAspect) {
  struct Case {
    int boxW, boxH, w, h, wantW, wantH;
  } cases[] = {
      {480, 640, 1000, 1000, 480, 480},
      {480, 640, 1000, 1337, 480, 640},  // the computed 479 snaps to the box
      {480, 640, 300, 200, 480, 320},
      {640, 480, 100, 400, 120, 480},
      {100, 100, 100, 100, 100, 100},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    FitKeepAspect(c.boxW, c.boxH, &w, &h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " into " << c.boxW << "x" << c.boxH;
  }
  FitKeepAspect(1, 1, nullptr, nullptr);  // nothing to do
}

TEST(ImageSizes, ScaleToLongerSide) {
  struct Case {
    int boxW, boxH, w, h, wantW, wantH;
  } cases[] = {
      {640, 480, 2000, 1500, 640, 480},  // wider box: the width becomes the longer side
      {480, 640, 2000, 1500, 853, 640},  // taller box: the height does
      {60, 60, 200, 100, 120, 60},       // square box: the picture's shorter side becomes the box side
      {60, 60, 100, 200, 60, 120},
      {60, 60, 50, 50, 60, 60},
  };
  for (const Case& c : cases) {
    int w = c.w, h = c.h;
    ScaleToLongerSide(c.boxW, c.boxH, &w, &h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h;
  }
}

TEST(ImageLoading, SizesOfEveryScaleMode) {
  Phone phone;  // 240 x 320, not turned
  const auto gradient = [](int x, int y) { return Gradient(x, y, 64, 64); };
  const std::u16string big = phone.Put("big.jpg", MakeJpeg(JpegSpec{2000, 1500, false, false, 40}, gradient));
  const std::u16string square = phone.Put("square.png", MakePng(PngSpec{1000, 1000}, gradient));
  const std::u16string small = phone.Put("small.png", MakePng(PngSpec{200, 100}, gradient));
  const std::u16string wide = phone.Put("wide.png", MakePng(PngSpec{300, 200}, gradient));
  struct Case {
    const std::u16string* name;
    int mode, boxW, boxH, wantW, wantH;
  } cases[] = {
      {&big, SCALE_NATURAL, 480, 640, 2000, 1500},
      {&big, SCALE_LONGER_SIDE, 480, 640, 853, 640},
      {&big, SCALE_LONGER_SIDE, 640, 480, 640, 480},
      {&big, 7, 640, 480, 640, 480},                  // any other value: the longer side
      {&big, SCALE_LONGER_SIDE, 0, 0, 426, 320},      // the screen's box
      {&small, SCALE_LONGER_SIDE, 240, 320, 200, 100},  // a side not above 320: natural
      {&big, SCALE_THUMBNAIL, 480, 640, 640, 480},    // taller box: the width becomes 640
      {&big, SCALE_THUMBNAIL, 640, 480, 853, 640},    // wider box: the height becomes 640
      {&big, SCALE_THUMBNAIL, 500, 500, 666, 500},    // square box, picture wider: its height
      {&small, SCALE_THUMBNAIL, 150, 150, 200, 100},  // a side within the box: natural
      {&square, SCALE_SHRINK_TO_FIT, 480, 640, 480, 480},
      {&wide, SCALE_SHRINK_TO_FIT, 480, 640, 300, 200},  // within the shorter side: natural
      {&wide, SCALE_FIT, 480, 640, 480, 320},
      {&square, SCALE_FIT, 480, 640, 480, 480},
  };
  for (const Case& c : cases) {
    TestSurface t;
    ASSERT_TRUE(LoadSurface(&t.s, &phone.d, c.name->c_str(), c.mode, c.boxW, c.boxH, 0))
        << "mode " << c.mode << " box " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(t.s.width, c.wantW) << "mode " << c.mode << " box " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(t.s.height, c.wantH) << "mode " << c.mode << " box " << c.boxW << "x" << c.boxH;
    EXPECT_EQ(t.s.pixelBytes, uint32_t(c.wantW * c.wantH * 2));
  }
}

TEST(ImageLoading, TheScreenBoxFollowsTheOrientation) {
  Phone phone(1, 1);  // turned by 90: the screen is 320 x 240
  const std::u16string big = phone.Put("big.png", MakePng(PngSpec{1000, 1000}, [](int, int) { return 0xFFFFFFFFu; }));
  TestSurface t;
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, big.c_str(), SCALE_FIT, 0, 0, 0));
  EXPECT_EQ(t.s.width, 240);
  EXPECT_EQ(t.s.height, 240);
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, big.c_str(), SCALE_LONGER_SIDE, 0, 0, 0));
  EXPECT_EQ(t.s.width, 320);  // the box is wider than tall
}

// Every kind of file at every scale mode: an 80 x 40 picture, loaded naturally, at a quarter
// (longer side, shrink to fit, fit into 20 x 10) and at half (the thumbnail for that box).
TEST(ImageLoading, EveryKindAtEveryModeMatchesTheFile) {
  for (uint32_t format : {1u, 2u}) {
    Phone phone(format);
    const int W = 80, H = 40;
    auto rgb = [](int x, int y) { return Gradient(x, y, 80, 40); };
    auto translucent = [](int x, int y) { return ((y % 2 ? 0x60u : 0xFFu) << 24) | (Gradient(x, y, 80, 40) & 0xFFFFFF); };
    auto grey = [](int x, int y) { uint32_t g = (x * 3) & 255; return 0xFF000000u | g * 0x010101u; };
    auto palette = [](int x, int y) { return ((x / 4 + y / 4) % 2) ? 0xFF20A040u : 0xFFE0E0E0u; };
    struct Kind {
      const char* what;
      std::string file;
      Bytes bytes;
      PixelRule rule;  // null: as libjpeg-turbo decodes it
      bool alpha;
      int tolerance;   // scaled paths, in 5- or 6-bit channel units
    };
    std::vector<GifFrame> frames(1);
    frames[0].width = W, frames[0].height = H;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) frames[0].indices.push_back(((x / 4 + y / 4) % 2) ? 1 : 0);
    std::vector<Kind> kinds = {
        {"PNG RGBA", "a.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_RGBA}, translucent), translucent, true, 1},
        {"PNG RGB", "b.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_RGB}, rgb), rgb, false, 1},
        {"PNG palette", "c.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_PALETTE}, palette), palette, false, 1},
        {"PNG grey", "d.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_GRAY}, grey), grey, false, 1},
        {"PNG 16-bit", "e.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_RGB, 16}, rgb), rgb, false, 1},
        {"PNG interlaced", "f.png", MakePng(PngSpec{W, H, PNG_COLOR_TYPE_RGBA, 8, true}, translucent), translucent, true, 1},
        {"JPEG baseline", "g.jpg", MakeJpeg(JpegSpec{W, H, false, false, 92}, rgb), nullptr, false, 2},
        {"JPEG progressive", "h.jpg", MakeJpeg(JpegSpec{W, H, true, false, 92}, rgb), nullptr, false, 2},
        {"GIF", "i.gif", MakeGif(W, H, {0xE0E0E0, 0x20A040}, frames), palette, false, 1},
        {"BMP", "j.bmp", MakeBmp(BmpSpec{W, H, 24}, rgb), rgb, false, 1},
        {"BMP as the chooser writes it", "qxvp.bmp", MakeBmp(BmpSpec{W, H, 24, false, true}, rgb), rgb, false, 1},
    };
    for (const Kind& k : kinds) {
      const std::u16string name = phone.Put(k.file, k.bytes);
      std::vector<uint32_t> full;
      if (k.rule) {
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) full.push_back(k.rule(x, y));
      } else {
        int w, h;
        full = DecodeJpegDirectly(k.bytes, &w, &h);
      }
      struct Mode {
        int mode, boxW, boxH, factor;
      } modes[] = {{SCALE_NATURAL, 20, 10, 1},       {SCALE_LONGER_SIDE, 20, 10, 4}, {SCALE_THUMBNAIL, 20, 10, 2},
                   {SCALE_SHRINK_TO_FIT, 20, 10, 4}, {SCALE_FIT, 20, 10, 4}};
      for (const Mode& m : modes) {
        const std::string what = std::string(k.what) + " mode " + std::to_string(m.mode) + " format " + std::to_string(format);
        TestSurface t;
        ASSERT_TRUE(LoadSurface(&t.s, &phone.d, name.c_str(), m.mode, m.boxW, m.boxH, 0)) << what;
        ASSERT_EQ(t.s.width, W / m.factor) << what;
        ASSERT_EQ(t.s.height, H / m.factor) << what;
        std::vector<uint32_t> want = m.factor == 1 ? full : BlockMeans(full, W, H, m.factor);
        std::vector<uint16_t> wantPixels;
        for (uint32_t c : want) wantPixels.push_back(phone.Pack(c));
        const int tolerance = m.factor == 1 && k.rule ? 0 : k.tolerance;
        if (k.alpha) {
          // Colours under transparent parts differ only by the premultiplied averaging.
          ASSERT_EQ(t.s.alphaBytes, uint32_t(t.s.width * t.s.height)) << what;
          for (size_t i = 0; i < want.size(); ++i)
            ASSERT_LE(std::abs(int(t.s.alpha[i]) - int(((want[i] >> 24) + 1) >> 3)), m.factor == 1 ? 0 : 1) << what << " at " << i;
        } else {
          EXPECT_EQ(t.s.alphaBytes, 0u) << what;
        }
        EXPECT_LE(MaxDifference(phone.d, t.Pixels(), wantPixels), tolerance) << what;
      }
    }
  }
}

// Opaque wallpapers at their own size, in both formats: the surface holds exactly the pixels of
// drawing the picture into a 24-bit DIB and packing its rows, and of packing the decoder's (or
// the file's) colours one by one.
TEST(ImageLoading, WallpapersAtTheirOwnSizeGiveTheDibsPixelsExactly) {
  auto wave = [](int x, int y) { return Gradient((x * 13 + y * 5) % 480, (y * 7 + x) % 800, 480, 800); };
  struct Wallpaper {
    const char* what;
    std::string file;
    Bytes bytes;
    PixelRule rule;  // null: as libjpeg-turbo decodes it
  };
  const Wallpaper wallpapers[] = {
      {"JPEG 480 x 800", "w1.jpg", MakeJpeg(JpegSpec{480, 800, false, false, 85}, wave), nullptr},
      {"JPEG progressive, odd size", "w2.jpg", MakeJpeg(JpegSpec{241, 157, true, false, 90}, wave), nullptr},
      {"JPEG grey", "w3.jpg", MakeJpeg(JpegSpec{99, 60, false, true, 90}, wave), nullptr},
      {"PNG 480 x 800", "w4.png", MakePng(PngSpec{480, 800, PNG_COLOR_TYPE_RGB}, wave), wave},
      {"PNG odd size", "w5.png", MakePng(PngSpec{241, 157, PNG_COLOR_TYPE_RGB}, wave), wave},
  };
  for (uint32_t format : {1u, 2u}) {
    Phone phone(format, 0, 480, 800);
    for (const Wallpaper& wp : wallpapers) {
      const std::string what = std::string(wp.what) + " format " + std::to_string(format);
      const std::u16string name = phone.Put(wp.file, wp.bytes);
      TestSurface t;
      ASSERT_TRUE(LoadSurface(&t.s, &phone.d, name.c_str(), SCALE_NATURAL, 0, 0, 0)) << what;
      EXPECT_EQ(t.s.alphaBytes, 0u) << what;
      const int w = t.s.width, h = t.s.height;
      std::vector<uint32_t> colours;
      if (wp.rule) {
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) colours.push_back(wp.rule(x, y));
      } else {
        int dw = 0, dh = 0;
        colours = DecodeJpegDirectly(wp.bytes, &dw, &dh);
        ASSERT_EQ(dw, w) << what;
        ASSERT_EQ(dh, h) << what;
      }
      std::vector<uint16_t> packed;
      for (uint32_t c : colours) packed.push_back(phone.Pack(c));
      IImage* image = nullptr;
      ASSERT_EQ(ImagingFactoryOf(&phone.d)->CreateImageFromFile(name.c_str(), &image), S_OK) << what;
      std::vector<uint16_t> dib(size_t(w) * size_t(h), 0x1234);
      EXPECT_TRUE(DrawImageIntoPixels(&phone.d, image, w, h, 0, dib.data(), size_t(w))) << what;
      image->Release();
      const std::vector<uint16_t> got = t.Pixels();
      ASSERT_EQ(got.size(), packed.size()) << what;
      for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(got[i], packed[i]) << what << " at " << i % w << "," << i / w;
        ASSERT_EQ(got[i], dib[i]) << what << " at " << i % w << "," << i / w;
      }
    }
  }
}

// A camera picture far larger than the screen, through the thumbnail (decoded at a fraction of
// its size) and through the scaled render, against libjpeg-turbo's own full decode averaged
// down to the same size.
TEST(ImageLoading, HugeCameraJpegScaledDownMatchesTheFile) {
  Phone phone;
  const int W = 2592, H = 1944;
  const Bytes file = MakeJpeg(JpegSpec{W, H, false, false, 90}, [](int x, int y) { return Gradient(x, y, W, H); });
  const std::u16string name = phone.Put("DCIM/camera.jpg", file);
  int w = 0, h = 0;
  const std::vector<uint32_t> full = DecodeJpegDirectly(file, &w, &h);
  ASSERT_EQ(w, W);
  struct Case {
    int mode, boxW, boxH, factor;
  } cases[] = {
      {SCALE_THUMBNAIL, 324, 324, 6},  // square box, wider picture: its height becomes 324
      {SCALE_FIT, 324, 324, 8},        // fitted, rendered from the whole picture: 324 x 243
  };
  for (const Case& c : cases) {
    TestSurface t;
    ASSERT_TRUE(LoadSurface(&t.s, &phone.d, name.c_str(), c.mode, c.boxW, c.boxH, 0)) << "mode " << c.mode;
    ASSERT_EQ(t.s.width, W / c.factor) << "mode " << c.mode;
    ASSERT_EQ(t.s.height, H / c.factor) << "mode " << c.mode;
    EXPECT_EQ(t.s.alphaBytes, 0u);
    std::vector<uint16_t> want;
    for (uint32_t p : BlockMeans(full, W, H, c.factor)) want.push_back(phone.Pack(p));
    EXPECT_LE(MaxDifference(phone.d, t.Pixels(), want), 2) << "mode " << c.mode;
  }
}

TEST(ImageLoading, AlphaPlaneOnlyForPngFilesWithAlpha) {
  Phone phone;
  auto opaque = [](int x, int y) { return Gradient(x, y, 480, 640); };
  const std::u16string plain = phone.Put("plain.png", MakePng(PngSpec{480, 640, PNG_COLOR_TYPE_RGB}, opaque));
  const std::u16string withAlpha = phone.Put("alpha.png", MakePng(PngSpec{480, 640, PNG_COLOR_TYPE_RGBA}, opaque));
  TestSurface t;
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, plain.c_str(), SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(t.s.alphaBytes, 0u);
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, withAlpha.c_str(), SCALE_NATURAL, 0, 0, 0));
  ASSERT_EQ(t.s.alphaBytes, 480u * 640u);
  EXPECT_EQ(t.AlphaBuffer(), std::vector<uint8_t>(480 * 640, 32));
  // The same bytes under another name: the picture has alpha, but only .png names keep it.
  const std::u16string renamed = phone.Put("alpha.img", MakePng(PngSpec{4, 2, PNG_COLOR_TYPE_RGBA},
                                                                [](int, int) { return 0x80FFFFFFu; }));
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, renamed.c_str(), SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(t.s.alphaBytes, 0u);
  // Drawn over the DIB's black: half white.
  EXPECT_EQ(t.s.pixels[0], phone.Pack(0xFF808080u));
  // Alpha values: A = 255 gives 32, below 7 gives 0.
  const std::u16string steps = phone.Put("steps.PNG", MakePng(PngSpec{4, 1, PNG_COLOR_TYPE_RGBA}, [](int x, int) {
    static const uint32_t a[] = {255, 6, 7, 128};
    return (a[x] << 24) | 0xFFFFFF;
  }));
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, steps.c_str(), SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(t.AlphaBuffer(), (std::vector<uint8_t>{32, 0, 1, 16}));
}

TEST(ImageLoading, FailuresLeaveAnEmptySurface) {
  Phone phone;
  TestSurface t;
  const std::u16string good = phone.Put("good.png", MakePng(PngSpec{8, 8}, [](int, int) { return 0xFFFFFFFFu; }));
  Bytes damaged = MakePng(PngSpec{8, 8}, [](int x, int y) { return Gradient(x, y, 8, 8); });
  damaged.resize(damaged.size() - 20);
  const std::u16string bad = phone.Put("bad.png", damaged);
  const std::u16string junk = phone.Put("junk.jpg", "this is not a picture");
  for (const std::u16string& name : {bad, junk, std::u16string(u"\\missing.png")}) {
    ASSERT_TRUE(LoadSurface(&t.s, &phone.d, good.c_str(), SCALE_NATURAL, 0, 0, 0));
    ASSERT_EQ(t.s.width, 8);
    EXPECT_FALSE(LoadSurface(&t.s, &phone.d, name.c_str(), SCALE_NATURAL, 0, 0, 0));
    EXPECT_EQ(t.s.width, 0);
    EXPECT_EQ(t.s.height, 0);
    EXPECT_EQ(t.s.alphaBytes, 0u);
  }
  // Above the device's pixel limit the load fails the same way.
  uint64_t limit = platform::imaging::PixelLimit();
  platform::imaging::SetPixelLimit(63);
  EXPECT_FALSE(LoadSurface(&t.s, &phone.d, good.c_str(), SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(t.s.width, 0);
  platform::imaging::SetPixelLimit(limit);
}

TEST(ImageLoading, NoNameCopiesTheBackBuffer) {
  Phone phone(1, 0, 4, 3);
  for (uint32_t i = 0; i < phone.d.pixelCount; ++i) phone.d.backBuffer[i] = uint16_t(i * 7);
  TestSurface t;
  ASSERT_TRUE(ReserveSurfaceAlpha(&t.s, 2, 2));
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, nullptr, SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(t.s.width, 4);
  EXPECT_EQ(t.s.height, 3);
  EXPECT_EQ(t.s.alphaBytes, 0u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(t.s.pixels[i], uint16_t(i * 7));
}

TEST(ImageLoading, KeptImagesHoldTheirFile) {
  Phone phone;
  auto rule = [](int x, int y) { return Gradient(x, y, 64, 48); };
  const std::u16string a = phone.Put("a.png", MakePng(PngSpec{64, 48}, rule));
  const std::u16string b = phone.Put("b.png", MakePng(PngSpec{16, 16}, rule));
  TestSurface t;
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, a.c_str(), SCALE_FIT, 32, 32, 1));
  EXPECT_EQ(t.s.width, 32);
  ASSERT_NE(t.s.sourceImage, nullptr);
  EXPECT_FALSE(DeleteFileW(a.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  // The kept image renders again at another size from the full picture.
  ASSERT_TRUE(RenderImage(&t.s, &phone.d, t.s.sourceImage, 16, 12, RECT{0, 0, 16, 12}));
  std::vector<uint32_t> full;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) full.push_back(rule(x, y));
  std::vector<uint16_t> want;
  for (uint32_t c : BlockMeans(full, 64, 48, 4)) want.push_back(phone.Pack(c));
  EXPECT_LE(MaxDifference(phone.d, std::vector<uint16_t>(t.s.pixels, t.s.pixels + 16 * 12), want), 1);
  // A new kept load lets the old file go.
  ASSERT_TRUE(LoadSurface(&t.s, &phone.d, b.c_str(), SCALE_NATURAL, 0, 0, 1));
  EXPECT_TRUE(DeleteFileW(a.c_str()));
  EXPECT_FALSE(DeleteFileW(b.c_str()));
  // Without keep nothing is held.
  const std::u16string c = phone.Put("c.png", MakePng(PngSpec{4, 4}, rule));
  TestSurface u;
  ASSERT_TRUE(LoadSurface(&u.s, &phone.d, c.c_str(), SCALE_NATURAL, 0, 0, 0));
  EXPECT_EQ(u.s.sourceImage, nullptr);
  EXPECT_TRUE(DeleteFileW(c.c_str()));
  DestroySurface(&t.s);
  EXPECT_TRUE(DeleteFileW(b.c_str()));
  ConstructSurface(&t.s);
  EXPECT_FALSE(LoadImageFileKeep(&t.s, &phone.d, nullptr, SCALE_NATURAL, 0, 0));
}
