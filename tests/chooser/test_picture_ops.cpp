// The chooser's picture operations: quarter turns in place and turned copies by an angle, the
// reserved buffer, the draw in the screen's own layout, the renders of a kept image (whole,
// a rectangle, the part a turned zoom box shows) and the BMP file of a cropped wallpaper,
// checked byte by byte and read back by Python's imaging library in both display formats.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chooser/picture/picture_ops.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/image_loading.h"
#include "library/surface_transforms.h"
#include "platform/files/files.h"
#include "platform/text/utf.h"
#include "tests/chooser/chooser_phone.h"
#include "tests/support/heap_display.h"
#include "tests/support/picture_files.h"

namespace {

using chooser_phone::ChooserPhone;

// A surface of w x h whose pixel (x, y) is pixel(x, y); with alpha, alpha(x, y).
Surface MakeSurface(int w, int h, uint16_t (*pixel)(int, int), uint8_t (*alpha)(int, int) = nullptr) {
  Surface s{};
  ConstructSurface(&s);
  // Reserving only provides the buffer; the width and height are set by hand afterwards, and the
  // loops index rows by that width.
  ReserveSurfacePixels(&s, w, h);
  s.width = w, s.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.pixels[y * w + x] = pixel(x, y);
  // Without an alpha function no plane is reserved, and the surface counts as one without alpha.
  // With one, the plane has the same row length as the pixels.
  if (alpha) {
    ReserveSurfaceAlpha(&s, w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) s.alpha[y * w + x] = alpha(x, y);
  }
  // The surface is returned with its buffers, so the caller has to release it with DestroySurface.
  return s;
}

// Gives a different value for each pixel while x stays below 16, and none is 0 in the small
// surfaces here: (2, 1) gives 1 + 2 + 16 = 19. Wider surfaces repeat values.
uint16_t Numbered(int x, int y) { return uint16_t(1 + x + 16 * y); }
// Distinct while x stays below 4. For the 3 x 2 surface the values run from 1 to 7, where (2, 1)
// gives 1 + 2 + 4 = 7.
uint8_t AlphaNumbered(int x, int y) { return uint8_t(1 + x + 4 * y); }

// The width is the row stride, so after a quarter turn the same call reads by the new width.
// Nothing is checked against the bounds.
uint16_t At(const Surface& s, int x, int y) { return s.pixels[y * s.width + x]; }

TEST(RotateSurfaceInPlace, EachCodeMovesEveryPixelAndItsAlphaWhereTheMappingSays) {
  // W x H = 3 x 2; code 1: (x, y) -> (H-1-y, x); code 2: (W-1-x, H-1-y); code 4: (y, W-1-x).
  for (uint8_t code : {0, 1, 2, 4, 3}) {
    Surface s = MakeSurface(3, 2, Numbered, AlphaNumbered);
    ASSERT_TRUE(RotateSurfaceInPlace(&s, code)) << int(code);
    // Only the two quarter turns exchange the sides; codes 0, 2 and 3 keep 3 x 2.
    const bool swapped = code == 1 || code == 4;
    ASSERT_EQ(s.width, swapped ? 2 : 3) << int(code);
    ASSERT_EQ(s.height, swapped ? 3 : 2) << int(code);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // The identity is the starting point and stays for codes 0 and 3. With W = 3 and H = 2,
        // code 1 sends (2, 0) to (1, 2), which is index 2 * 2 + 1 = 5 in the turned surface.
        int nx = x, ny = y;
        if (code == 1) nx = 1 - y, ny = x;
        if (code == 2) nx = 2 - x, ny = 1 - y;
        if (code == 4) nx = y, ny = 2 - x;
        EXPECT_EQ(At(s, nx, ny), Numbered(x, y)) << "code " << int(code) << " pixel " << x << "," << y;
        EXPECT_EQ(s.alpha[ny * s.width + nx], AlphaNumbered(x, y)) << "code " << int(code);
      }
    DestroySurface(&s);
  }
}

// Two pixels are enough to tell the quarter turns apart. Code 4 sends A from x = 0 to y = 1, so B
// comes first; code 1 leaves A on top.
TEST(RotateSurfaceInPlace, TwoPixelsAAndBTurnAsTheQuarterAndHalfTurnsSay) {
  const auto ab = [](int x, int) { return uint16_t(x == 0 ? 0xAAAA : 0xBBBB); };
  struct Case {
    uint8_t code;
    int w, h;
    uint16_t first, second;  // in row order
  } cases[] = {{1, 1, 2, 0xAAAA, 0xBBBB}, {4, 1, 2, 0xBBBB, 0xAAAA}, {2, 2, 1, 0xBBBB, 0xAAAA}, {0, 2, 1, 0xAAAA, 0xBBBB}};
  for (const Case& c : cases) {
    Surface s = MakeSurface(2, 1, +ab);
    ASSERT_TRUE(RotateSurfaceInPlace(&s, c.code));
    EXPECT_EQ(s.width, c.w) << int(c.code);
    EXPECT_EQ(s.height, c.h) << int(c.code);
    // Whether the result is 1 x 2 or 2 x 1, its two pixels lie next to each other in memory, so
    // the same indexes serve both shapes.
    EXPECT_EQ(s.pixels[0], c.first) << int(c.code);
    EXPECT_EQ(s.pixels[1], c.second) << int(c.code);
    DestroySurface(&s);
  }
  // A surface without pixels is refused with false, not treated as a turn that had nothing to do.
  Surface empty{};
  EXPECT_FALSE(RotateSurfaceInPlace(&empty, 1));
}

TEST(RotateSurfaceAngle, ZeroDegreesCopiesAndThirtyDegreesGrowsTheBoxOverTheFill) {
  // Each pixel gets its own number, at most 4999, under a set top bit. No source pixel can
  // therefore equal the fill 0x1111.
  Surface source = MakeSurface(100, 50, [](int x, int y) { return uint16_t(0x8000 | (x + 100 * y)); });
  Surface turned{};
  // The fill is given as one byte and repeated into both bytes of a pixel: 0x11 becomes 0x1111. At
  // zero degrees none of it shows.
  ASSERT_TRUE(RotateSurfaceAngle(&turned, &source, 0, 0x11));
  ASSERT_EQ(turned.width, 100);
  ASSERT_EQ(turned.height, 50);
  EXPECT_EQ(0, std::memcmp(turned.pixels, source.pixels, 100 * 50 * 2));
  EXPECT_EQ(turned.alphaBytes, 0u);

  // The box is cut to whole pixels: 100 * cos 30 + 50 * sin 30 = 111.6 gives 111, and 100 * sin 30
  // + 50 * cos 30 = 93.3 gives 93. The target of the first turn is used again without being
  // destroyed.
  ASSERT_TRUE(RotateSurfaceAngle(&turned, &source, 30, 0x11));
  EXPECT_EQ(turned.width, 111);
  EXPECT_EQ(turned.height, 93);
  for (auto [x, y] : {std::pair{0, 0}, {110, 0}, {0, 92}, {110, 92}}) EXPECT_EQ(At(turned, x, y), 0x1111) << x << "," << y;
  // The source's corner (0, 0) stays at the turned box's (25, 0): x runs from -25.
  EXPECT_EQ(At(turned, 25, 0), 0x8000);
  DestroySurface(&turned);
  DestroySurface(&source);
}

TEST(RotateSurfaceAngle, TheAlphaPlaneIsZeroOutsideTheTurnedPicture) {
  Surface source = MakeSurface(40, 20, Numbered, [](int, int) { return uint8_t(32); });
  Surface turned{};
  ConstructSurface(&turned);
  // A reused alpha buffer full of old weights must not show through.
  ReserveSurfaceAlpha(&turned, 80, 80);
  // At 45 degrees the 40 x 20 source needs a box of about 42 x 42, so this larger buffer has room
  // enough to be kept, old weights included.
  std::memset(turned.alpha, 32, 80 * 80);
  ASSERT_TRUE(RotateSurfaceAngle(&turned, &source, 45, 0));
  // alphaBytes counts the plane in use, not the 6400 bytes reserved before.
  ASSERT_EQ(turned.alphaBytes, uint32_t(turned.width * turned.height));
  EXPECT_EQ(turned.alpha[0], 0);                                            // a corner outside
  EXPECT_EQ(turned.alpha[turned.width * turned.height - 1], 0);
  EXPECT_EQ(turned.alpha[(turned.height / 2) * turned.width + turned.width / 2], 32);  // the middle inside
  DestroySurface(&turned);
  DestroySurface(&source);
}

TEST(ReserveSurfaceLike, LeavesAnEmptySurfaceWithRoomOrRefusesASourceWithoutPixels) {
  Surface other = MakeSurface(30, 20, Numbered);
  Surface s = MakeSurface(2, 2, Numbered);
  // The target gives up its own 2 x 2 picture and gets a buffer for 30 x 20 pixels, but its size
  // stays zero until someone draws into it.
  ASSERT_TRUE(ReserveSurfaceLike(&s, &other));
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 0);
  // pixelBytes tells how much of the buffer is in use, so it is 0 although the buffer exists.
  EXPECT_EQ(s.pixelBytes, 0u);
  ASSERT_NE(s.pixels, nullptr);
  s.pixels[30 * 20 - 1] = 7;  // the buffer holds the other's pixels (ASan checks the reach)

  Surface none{};
  Surface kept = MakeSurface(2, 2, Numbered);
  // The refusal has to come before the target is touched: its 2 x 2 pixels of two bytes each, 8
  // bytes, are still there.
  EXPECT_FALSE(ReserveSurfaceLike(&kept, &none));
  EXPECT_EQ(kept.width, 2);
  EXPECT_EQ(kept.pixelBytes, 8u);
  DestroySurface(&kept);
  DestroySurface(&s);
  DestroySurface(&other);
}

TEST(BlitSurfaceNative, ClipsAtTheLeftEdgeKeysByTheSourceCornerAndIgnoresTheTurn) {
  Display d = testing_support::MakeDisplay(120, 40);
  testing_support::TurnDisplay(&d);  // the logical rotation must not matter
  Surface s = MakeSurface(100, 2, [](int x, int) { return uint16_t(x + 1); });
  // With the remaining sizes and coordinates zero, the whole surface is drawn. At x = -10 its
  // first ten columns fall away, so column 0 shows source column 10, with the value 11, and column
  // 90 is not reached.
  ASSERT_TRUE(BlitSurfaceNative(&s, &d, -10, 0, 0, 0, 0, 0, SRCCOPY, 32));
  for (int x = 0; x < 90; ++x) ASSERT_EQ(d.backBuffer[x], uint16_t(x + 11)) << x;
  EXPECT_EQ(d.backBuffer[90], 0);
  EXPECT_EQ(d.backBuffer[120 + 89], 100);  // second physical row

  // Keyed: the key is the pixel at (sourceX, sourceY), here 5; those pixels are skipped.
  std::fill(d.backBuffer, d.backBuffer + 120 * 40, uint16_t(0x4444));
  // The pixels are 5, 9, 5, 9. The key is taken from the source's corner, so the fives let the
  // filled background through.
  Surface keyed = MakeSurface(4, 1, [](int x, int) { return uint16_t(x % 2 ? 9 : 5); });
  ASSERT_TRUE(BlitSurfaceNative(&keyed, &d, 0, 3, 0, 0, 0, 0, BLEND_KEYED, 32));
  EXPECT_EQ(d.backBuffer[3 * 120 + 0], 0x4444);
  EXPECT_EQ(d.backBuffer[3 * 120 + 1], 9);
  EXPECT_EQ(d.backBuffer[3 * 120 + 2], 0x4444);

  // Alpha: weight 0 skips, 32 copies, 16 blends halfway (black over white-ish 0xFFFF).
  Surface alpha = MakeSurface(3, 1, [](int, int) { return uint16_t(0); },
                              [](int x, int) { return uint8_t(x == 0 ? 0 : x == 1 ? 32 : 16); });
  std::fill(d.backBuffer, d.backBuffer + 120 * 40, uint16_t(0xFFFF));
  // The operation is the plain copy, yet the surface's alpha plane still decides the weight of
  // each pixel.
  ASSERT_TRUE(BlitSurfaceNative(&alpha, &d, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  EXPECT_EQ(d.backBuffer[0], 0xFFFF);
  EXPECT_EQ(d.backBuffer[1], 0);
  // The expected value comes from the library's own blend with the display's shift and mask, so
  // the test does not fix the rounding of a half blend itself.
  EXPECT_EQ(d.backBuffer[2], BlendPixel(0xFFFF, 0, 16, d.formatShift, d.spreadMask));

  Surface empty{};
  EXPECT_FALSE(BlitSurfaceNative(&empty, &d, 0, 0, 0, 0, 0, 0, SRCCOPY, 32));
  DestroySurface(&alpha);
  DestroySurface(&keyed);
  DestroySurface(&s);
  testing_support::FreeDisplay(&d);
}

// ---- kept images and the BMP file, on a phone ----

std::u16string PutPicture(ChooserPhone& phone, const std::string& name, const std::string& bytes) {
  const std::string device = "\\My Documents\\" + name;
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before its device path is handed to a loader.
  std::ofstream(phone.Host(device), std::ios::binary) << bytes;
  return platform::Utf8ToUtf16(device);
}

// Every pixel of a that differs from b, as text (empty when the two agree).
std::string Differences(const Surface& a, const Surface& b) {
  // The sizes have to agree first, because the loop below walks both buffers with a's width and
  // height.
  if (a.width != b.width || a.height != b.height)
    return "size " + std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  // The search stops at the first difference and names it by column and row, taken from the index
  // as remainder and quotient by the width.
  for (int i = 0; i < a.width * a.height; ++i)
    if (a.pixels[i] != b.pixels[i]) return "pixel " + std::to_string(i % a.width) + "," + std::to_string(i / a.width);
  return "";
}

// Two ways to the same pixels are compared: rendering the whole image, turning it and cutting out
// the box, against rendering just the part the box needs and turning that.
TEST(KeptImageRender, TheBoxOfEachTurnShowsTheTurnedWholeImageCut) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const Display* d = &ChooserState.ChooserDisplay;
  const auto rule = [](int x, int y) { return picture_files::Gradient(x, y, 300, 200); };
  const std::u16string path = PutPicture(phone, "kept.png", picture_files::MakePng({300, 200}, rule));
  Surface source{};
  ASSERT_TRUE(LoadSurface(&source, d, path.c_str(), SCALE_NATURAL, 0, 0, 1));
  // The load has to leave the decoded image attached to the surface, since the renders below all
  // start from it.
  ASSERT_NE(source.sourceImage, nullptr);
  struct Case {
    int scaledW, scaledH, offsetX, offsetY, boxW, boxH;
  } cases[] = {
      {480, 640, -100, -50, 240, 320},  // the box inside the image
      {200, 640, 20, -50, 240, 320},    // an image narrower than the box: its whole width
      {480, 300, -30, 10, 240, 320},    // lower than the box: its whole height
  };
  for (uint8_t code : {0, 1, 2, 4})
    for (const Case& c : cases) {
      SCOPED_TRACE("code " + std::to_string(code) + " scaled " + std::to_string(c.scaledW) + "x" +
                   std::to_string(c.scaledH));
      // What the box shows: the whole image rendered in the kept orientation, turned, then cut.
      const bool swapped = code == 1 || code == 4;
      Surface whole{};
      ConstructSurface(&whole);
      // The scaled size is the size after the turn. For a quarter turn the render therefore swaps
      // the sides: 480 x 640 with code 1 is rendered as 640 x 480 and becomes 480 x 640 when
      // turned.
      const int rw = swapped ? c.scaledH : c.scaledW, rh = swapped ? c.scaledW : c.scaledH;
      ASSERT_TRUE(ReserveSurfacePixels(&whole, rw, rh));
      ASSERT_TRUE(RenderImage(&whole, d, source.sourceImage, rw, rh, RECT{0, 0, rw, rh}));
      whole.width = rw, whole.height = rh;
      ASSERT_TRUE(RotateSurfaceInPlace(&whole, code));
      // A negative offset means the image starts before the box, so the cut begins that far inside
      // it; a positive one leaves a margin and the cut begins at 0. An offset of -100 gives x =
      // 100.
      const int x = c.offsetX > 0 ? 0 : -c.offsetX, y = c.offsetY > 0 ? 0 : -c.offsetY;
      // The first case shows min(480 - 100, 240) = 240 columns and min(640 - 50, 320) = 320 rows.
      // In the second the offset 20 is positive, so the full width of 200 is taken.
      const int w = c.offsetX > 0 ? c.scaledW : std::min(c.scaledW + c.offsetX, c.boxW);
      const int h = c.offsetY > 0 ? c.scaledH : std::min(c.scaledH + c.offsetY, c.boxH);
      Surface shown{};
      ASSERT_TRUE(CropSurface(&shown, &whole, w, h, x, y, 0));

      Surface part{};
      ASSERT_TRUE(RenderKeptImageRect(&part, d, &source, c.scaledW, c.scaledH, c.offsetX, c.offsetY, c.boxW, c.boxH,
                                      code));
      // RenderKeptImageRect returns its part in the kept orientation, so the caller still has to
      // turn it before it matches the screen.
      ASSERT_TRUE(RotateSurfaceInPlace(&part, code));
      EXPECT_EQ(Differences(part, shown), "");
      DestroySurface(&part);
      DestroySurface(&shown);
      DestroySurface(&whole);
    }

  // The whole kept image into a bitmap, and a rectangle of it into the pixels.
  Surface target{};
  ASSERT_TRUE(RenderKeptImage(&target, d, &source, 60, 40));
  EXPECT_FALSE(RenderKeptImage(&target, d, &source, 60, 40));  // the bitmap must be empty first
  // The rectangle is given as left, top, right and bottom, so 10, 5, 30, 25 is 20 x 20 pixels.
  // They are taken from the bitmap rendered at 60 x 40 into the surface's pixel buffer.
  ASSERT_TRUE(CopyBitmapRect(&target, 10, 5, 30, 25));
  Surface expected{};
  ConstructSurface(&expected);
  ASSERT_TRUE(ReserveSurfacePixels(&expected, 20, 20));
  ASSERT_TRUE(RenderImage(&expected, d, source.sourceImage, 60, 40, RECT{10, 5, 30, 25}));
  expected.width = expected.height = 20;
  EXPECT_EQ(Differences(target, expected), "");
  DestroySurface(&expected);
  DestroySurface(&target);
  DestroySurface(&source);
}

// A file that cannot be opened gives an empty string, so a missing file shows up in the caller's
// comparison of size or content.
std::string ReadFile(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SaveSurfaceBmp, ThreeByTwoIsSeventyEightBytesBottomRowFirstWithPadding) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  Display d565 = testing_support::MakeDisplay(4, 4);
  Surface s = MakeSurface(3, 2, [](int x, int y) { return uint16_t(y == 0 ? 0xFFFF : x == 0 ? 0x001F : 0); });
  ASSERT_TRUE(SaveSurfaceBmp(&s, &d565, u"\\My Documents\\qxvp.bmp"));
  const std::string file = ReadFile(phone.Host("\\My Documents\\qxvp.bmp"));
  // A row of three pixels has 9 bytes and is padded to 12, a multiple of four. Two rows and the 54
  // bytes of headers make 78.
  ASSERT_EQ(file.size(), 78u);
  // Reads a little-endian number. The cast to uint8_t comes first because a plain char may be
  // signed, and a byte such as 0xF8 would then spread ones over the higher bits.
  const auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
  };
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 0u);
  // The pixels start right after the 14 byte file header and the 40 byte info header.
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 3u);
  // A positive height tells BMP readers that the rows are stored from the bottom up, which the
  // order of the two rows below has to match.
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u32(26), 1u | 24u << 16);  // planes 1, 24 bits
  for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(u32(at), 0u) << at;
  // The bottom row first: 0x001F (F8 00 00), then two black pixels, three bytes of padding.
  const std::string bottom("\xF8\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
  // White does not become FF: the five bits of blue and red are shifted up by three to F8, the six
  // bits of green by two to FC, and the low bits stay zero.
  const std::string top("\xF8\xFC\xF8\xF8\xFC\xF8\xF8\xFC\xF8\x00\x00\x00", 12);
  EXPECT_EQ(file.substr(54, 12), bottom);
  EXPECT_EQ(file.substr(66, 12), top);
  EXPECT_FALSE(std::filesystem::exists(phone.Host("\\My Documents\\qxvp.bmp.new")));
  DestroySurface(&s);
  testing_support::FreeDisplay(&d565);
}

TEST(SaveSurfaceBmp, PixelsOfEitherDisplayFormatBecomeTheirOwnChannels) {
  Display d = testing_support::MakeDisplay(1, 1);
  struct Case {
    bool rgb555;
    uint16_t pixel;
    uint8_t blue, green, red;
  } cases[] = {
      {false, 0xFFFF, 0xF8, 0xFC, 0xF8}, {false, 0x001F, 0xF8, 0x00, 0x00}, {false, 0x07E0, 0x00, 0xFC, 0x00},
      {false, 0xF800, 0x00, 0x00, 0xF8}, {true, 0x7FFF, 0xF8, 0xF8, 0xF8},  {true, 0x001F, 0xF8, 0x00, 0x00},
      {true, 0x03E0, 0x00, 0xF8, 0x00},  {true, 0x7C00, 0x00, 0x00, 0xF8},  {true, 0x8000, 0x00, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    // One display is switched between the formats, so the conversion has to follow the display's
    // current format. In 555 the top bit carries no colour, which is why 0x8000 comes out black.
    if (c.rgb555)
      UseRgb555Format(&d);
    else
      UseRgb565Format(&d);
    // No expected channel is 1, so a channel that the conversion fails to write is noticed.
    uint8_t bgr[3] = {1, 1, 1};
    PixelToBgr(&d, c.pixel, bgr);
    EXPECT_EQ(bgr[0], c.blue) << std::hex << c.pixel << (c.rgb555 ? " 555" : " 565");
    EXPECT_EQ(bgr[1], c.green) << std::hex << c.pixel << (c.rgb555 ? " 555" : " 565");
    EXPECT_EQ(bgr[2], c.red) << std::hex << c.pixel << (c.rgb555 ? " 555" : " 565");
  }
  testing_support::FreeDisplay(&d);
}

// The Python with the imaging library: the system's first (a version manager's shim may hide it).
std::string PythonWithImaging() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    // The import itself is the test: a nonzero exit status means that this Python, or its imaging
    // library, is not there, and the next candidate is tried.
    std::string command = std::string(python) + " -c 'import PIL' 2>/dev/null";
    if (std::system(command.c_str()) == 0) return python;
  }
  return "";
}

TEST(SaveSurfaceBmp, PythonsImagingLibraryReadsTheRightPixelsIn565And555) {
  const std::string python = PythonWithImaging();
  // Without the library the test fails instead of being skipped, and the message names the package
  // to install.
  ASSERT_FALSE(python.empty()) << "python3 with its imaging library is needed (Debian package python3-pil)";
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  for (bool rgb555 : {false, true}) {
    Display d = testing_support::MakeDisplay(8, 8);
    if (rgb555) UseRgb555Format(&d);
    // 5 x 3: red, green, blue, white and black columns, each row a shade darker.
    const int w = 5, h = 3;
    std::vector<std::array<int, 3>> want;
    Surface s{};
    ConstructSurface(&s);
    ReserveSurfacePixels(&s, w, h);
    s.width = w, s.height = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The rows have the levels 255, 191 and 127. The lower two have bits that the 16-bit
        // formats cut off, so the lost precision is checked too.
        const int level = 255 - 64 * y;
        const int r = (x == 0 || x == 3) ? level : 0, g = (x == 1 || x == 3) ? level : 0,
                  b = (x == 2 || x == 3) ? level : 0;
        s.pixels[y * w + x] = PackColor(&d, r, g, b);
        // Green keeps six bits in 565 and five in 555: level 191 is read back as 188 in the first
        // and 184 in the second. Red and blue give 184 in both.
        const int greenKeep = rgb555 ? 0xF8 : 0xFC;
        want.push_back({r & 0xF8, g & greenKeep, b & 0xF8});
      }
    const std::u16string path = rgb555 ? u"\\My Documents\\w555.bmp" : u"\\My Documents\\w565.bmp";
    ASSERT_TRUE(SaveSurfaceBmp(&s, &d, path.c_str()));
    const std::string host = phone.Host(platform::Utf16ToUtf8(path));
    // The script prints the size and mode, then the pixels row by row from the top, the order in
    // which want was filled. Double quotes hold the script for the shell, so its own strings use
    // single quotes.
    const std::string command = python + " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                         "print(im.size[0], im.size[1], im.mode); "
                                         "print(' '.join('%d,%d,%d' % im.getpixel((x, y)) for y in range(im.size[1]) "
                                         "for x in range(im.size[0])))\" '" + host + "'";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    // The output is read to its end before the pipe is closed. The exit status then tells whether
    // Python could open and read the file.
    ASSERT_EQ(pclose(out), 0) << text;
    std::istringstream lines(text);
    int pw = 0, ph = 0;
    std::string mode;
    lines >> pw >> ph >> mode;
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(mode, "RGB");
    for (size_t i = 0; i < want.size(); ++i) {
      std::string pixel;
      lines >> pixel;
      const std::string expected =
          std::to_string(want[i][0]) + "," + std::to_string(want[i][1]) + "," + std::to_string(want[i][2]);
      EXPECT_EQ(pixel, expected) << (rgb555 ? "555" : "565") << " pixel " << i % w << "," << i / w;
    }
    DestroySurface(&s);
    testing_support::FreeDisplay(&d);
  }
}

TEST(SaveSurfaceBmp, ANewPictureReplacesTheOldOnlyWhenItCouldBeWrittenWhole) {
  ChooserPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  Display d = testing_support::MakeDisplay(4, 4);
  const std::string host = phone.Host("\\My Documents\\qxvl.bmp");
  std::ofstream(host, std::ios::binary) << "the wallpaper before";
  Surface s = MakeSurface(2, 2, Numbered);

  Surface empty{};
  // An empty surface is refused without harm to the existing file, as the unchanged text shows.
  EXPECT_FALSE(SaveSurfaceBmp(&empty, &d, u"\\My Documents\\qxvl.bmp"));
  EXPECT_EQ(ReadFile(host), "the wallpaper before");
  EXPECT_FALSE(SaveSurfaceBmp(&s, &d, u"\\My Documents\\No Such Folder\\qxvl.bmp"));

  // A file held open by the program cannot be replaced: the old one stays, no temporary is left.
  HANDLE held = CreateFileW(u"\\My Documents\\qxvl.bmp", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The handle shares the file for reading only, not for deletion, so the finished temporary
  // cannot take its place.
  EXPECT_FALSE(SaveSurfaceBmp(&s, &d, u"\\My Documents\\qxvl.bmp"));
  // The handle has to be closed here, or the last save below would be refused in the same way.
  CloseHandle(held);
  EXPECT_EQ(ReadFile(host), "the wallpaper before");
  EXPECT_FALSE(std::filesystem::exists(host + ".new"));

  ASSERT_TRUE(SaveSurfaceBmp(&s, &d, u"\\My Documents\\qxvl.bmp"));
  const std::string file = ReadFile(host);
  // Two pixels take 6 bytes and are padded to 8, so two rows add 16 bytes to the 54 of the
  // headers.
  EXPECT_EQ(file.size(), 54u + 2 * 8);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_FALSE(std::filesystem::exists(host + ".new"));
  DestroySurface(&s);
  testing_support::FreeDisplay(&d);
}

}  // namespace
