// GDI: bitmaps and DIB sections, the fixed pixel conversions of BitBlt, clipping,
// the screen DC in every orientation, and brushes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/pixel_convert.h"
#include "tests/support/screen_blocks.h"

using namespace platform::gdi;
using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

// A memory DC with a bitmap selected; both deleted at the end.
struct MemoryCanvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // The bitmap the new DC held at first. The destructor selects it again, so that `bitmap` is out
  // of the DC before it is deleted.
  HGDIOBJ previous = nullptr;
  // The pixel memory when the bitmap is a DIB section, null for a device bitmap. It belongs to the
  // bitmap and ends with it.
  void* bits = nullptr;
  // Takes over `bm`: the caller must not delete it, because the destructor does.
  MemoryCanvas(HBITMAP bm, void* b = nullptr) : bitmap(bm), bits(b) {
    dc = CreateCompatibleDC(nullptr);
    previous = SelectObject(dc, bitmap);
  }
  ~MemoryCanvas() {
    // Order matters: GDI does not delete a bitmap that is still selected into a DC, so the old one
    // goes back in first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// `height` carries the row order: positive gives a bottom-up DIB, negative a top-down one. With
// BI_RGB, 16 bits mean RGB555, not the 565 of the device bitmaps, so copies between the two have
// to convert.
HBITMAP MakeDib(int width, int height, int bits, void** memory) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  info.bmiHeader.biCompression = BI_RGB;
  // With no file mapping passed, GDI allocates the pixels itself and stores their address in
  // `*memory`; deleting the bitmap frees them.
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, memory, nullptr, 0);
}

}  // namespace

TEST(PixelConvert, FixedRulesBetween565And555) {
  struct Case {
    // Red and blue keep their five bits and green loses its lowest. For 0x8410 the fields are 16,
    // 32, 16; green becomes 32 >> 1 = 16, which packs to 0x4210.
    uint32_t p565, p555;  // 565 -> 555
  } cases[] = {
      {0xFFFF, 0x7FFF}, {0x0000, 0x0000}, {0x07E0, 0x03E0}, {0x0020, 0x0000},  // lowest green bit dropped
      {0x0040, 0x0020}, {0xF800, 0x7C00}, {0x001F, 0x001F}, {0x8410, 0x4210},
  };
  for (const Case& c : cases) EXPECT_EQ(Rgb565To555(c.p565), c.p555) << std::hex << c.p565;
  // 555 -> 565 adds a 0 bit below green.
  EXPECT_EQ(Rgb555To565(0x7FFF), 0xFFDFu);
  // Green 31 becomes 62, not 63, and 62 << 5 is 0x07C0. For the same reason white comes back as
  // 0xFFDF: going through 555 and back is not exact.
  EXPECT_EQ(Rgb555To565(0x03E0), 0x07C0u);
  EXPECT_EQ(Rgb555To565(0x0001), 0x0001u);
  EXPECT_EQ(Rgb555To565(0x7C00), 0xF800u);
}

TEST(PixelConvert, WideningReplicatesAndNarrowingTruncates) {
  // Repeating the high bits below makes the full value 31 widen to 255. Padding with zeros would
  // stop at 248, and white would turn grey.
  EXPECT_EQ(Rgb565To888(0xFFFF), 0xFFFFFFu);
  EXPECT_EQ(Rgb565To888(0x0000), 0x000000u);
  EXPECT_EQ(Rgb565To888(0x8410), 0x848284u);  // 10000 -> 10000100, 100000 -> 10000010
  // In 555 the three channels have five bits each, so a mid grey stays neutral: 10000 becomes
  // 10000100 three times.
  EXPECT_EQ(Rgb555To888(0x4210), 0x848484u);
  // Red 7 >> 3 and blue 3 >> 3 give 0, while green 255 >> 2 gives 63. Rounding instead of cutting
  // would let red show up as 1.
  EXPECT_EQ(Rgb888To565(0x07FF03), 0x07E0u);  // low bits cut away
  EXPECT_EQ(Rgb888To555(0xF8F8F8), 0x7FFFu);
  // A COLORREF holds red in its lowest byte, the reverse of the 0xRRGGBB values above, so the
  // channels must be swapped on the way. Without the swap this red would come out as blue, 0x001F.
  EXPECT_EQ(ColorRefToLayout(RGB(255, 0, 0), PixelLayout::Rgb565), 0xF800u);
  // 7, 3 and 7 are the largest channel values that still cut down to 0 in 565.
  EXPECT_EQ(ColorRefToLayout(RGB(7, 3, 7), PixelLayout::Rgb565), 0x0000u);
  EXPECT_EQ(ColorRefToLayout(RGB(0, 255, 0), PixelLayout::Rgb555), 0x03E0u);
}

TEST(Gdi, DeviceBitmapIs565PackedAndKeepsItsBits) {
  const uint16_t bits[6] = {1, 2, 3, 4, 5, 6};
  HBITMAP bm = CreateBitmap(3, 2, 1, 16, bits);
  ASSERT_NE(bm, nullptr);
  uint16_t back[6] = {};
  // The result is the number of bytes copied: 3 pixels of 2 bytes in 2 rows make 12, with no
  // padding between the rows.
  EXPECT_EQ(GetBitmapBits(bm, sizeof back, back), 12);
  EXPECT_EQ(std::memcmp(back, bits, sizeof bits), 0);
  const uint16_t more[8] = {9, 9, 9, 9, 9, 9, 9, 9};
  EXPECT_EQ(SetBitmapBits(bm, sizeof more, more), 12);  // no more than the bitmap holds
  // A short buffer size is honoured: 4 bytes are the first two pixels, and the first now shows the
  // 9 written above.
  EXPECT_EQ(GetBitmapBits(bm, 4, back), 4);
  EXPECT_EQ(back[0], 9);
  DeleteObject(bm);
  EXPECT_EQ(CreateBitmap(3, 2, 1, 24, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(0, 2, 1, 16, nullptr), nullptr);
  // The size asked for is 2^14 * 2^14 pixels of 2 bytes, 512 MiB.
  EXPECT_EQ(CreateBitmap(1 << 14, 1 << 14, 1, 16, nullptr), nullptr);  // refused, not attempted
}

TEST(Gdi, DibSectionRowsArePaddedZeroedAndBottomUp) {
  void* bits = nullptr;
  HBITMAP dib = MakeDib(3, 2, 16, &bits);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  // 3 pixels of 2 bytes: rows of 8 bytes; 2 rows.
  std::vector<uint8_t> zero(16, 0);
  EXPECT_EQ(std::memcmp(bits, zero.data(), 16), 0);
  {
    // The canvas owns the DIB from here and deletes it at the closing brace, so `bits` may be read
    // only inside this block.
    MemoryCanvas canvas(dib, bits);
    // Fill the top row through GDI: it is the last row in memory.
    HBRUSH brush = CreateSolidBrush(RGB(255, 255, 255));
    // Right and bottom are exclusive: this covers x 0 to 2 in row 0.
    RECT top{0, 0, 3, 1};
    EXPECT_EQ(FillRect(canvas.dc, &top, brush), 1);
    DeleteObject(brush);
    // An 8-byte row is four 16-bit units, so the second row in memory starts at index 4: 4 to 6
    // are its pixels and 7 is the padding.
    auto* rows = static_cast<uint16_t*>(bits);
    EXPECT_EQ(rows[0], 0);       // bottom row first in memory
    EXPECT_EQ(rows[4], 0x7FFF);  // top row, RGB555 white
    EXPECT_EQ(rows[6], 0x7FFF);
    EXPECT_EQ(rows[7], 0);  // padding untouched
  }
  void* bits24 = nullptr;
  HBITMAP dib24 = MakeDib(3, -2, 24, &bits24);  // top-down, rows of 9 bytes padded to 12
  ASSERT_NE(dib24, nullptr);
  {
    MemoryCanvas canvas(dib24, bits24);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // One pixel, x = 1 and y = 1. Top-down, its bytes begin at 1 * 12 + 1 * 3 = 15.
    RECT second{1, 1, 2, 2};
    FillRect(canvas.dc, &second, brush);
    DeleteObject(brush);
    auto* b = static_cast<uint8_t*>(bits24);
    EXPECT_EQ(b[12 + 3], 3);  // blue, green, red
    EXPECT_EQ(b[12 + 4], 2);
    EXPECT_EQ(b[12 + 5], 1);
    // The pixel above it is still zero. If the rows were stored bottom-up, the colour would have
    // landed here.
    EXPECT_EQ(b[3], 0);
  }
  BITMAPINFO bad{};
  bad.bmiHeader.biSize = 40;
  bad.bmiHeader.biWidth = 2;
  bad.bmiHeader.biHeight = 2;
  bad.bmiHeader.biPlanes = 1;
  // The rest of the header is valid, so the depth of 8 bits is what gets refused.
  bad.bmiHeader.biBitCount = 8;
  EXPECT_EQ(CreateDIBSection(nullptr, &bad, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // A failed call also clears the output pointer. It still held the address of the first DIB, so
  // null here can only come from the call.
  EXPECT_EQ(bits, nullptr);
}

TEST(Gdi, BitBltConvertsEveryPixelTheSameWay) {
  // 565 device bitmap -> 555 DIB -> 565 device bitmap, and 565 -> 24 -> 565.
  const uint16_t source[4] = {0xFFFF, 0x07E0, 0x0020, 0x8410};
  MemoryCanvas from(CreateBitmap(4, 1, 1, 16, source));
  void* bits555 = nullptr;
  MemoryCanvas dib555(MakeDib(4, 1, 16, &bits555), bits555);
  ASSERT_TRUE(BitBlt(dib555.dc, 0, 0, 4, 1, from.dc, 0, 0, SRCCOPY));
  // Four pixels of 2 bytes fill 8 bytes, so there is no padding, and with a single row the
  // bottom-up order makes no difference.
  auto* p555 = static_cast<uint16_t*>(bits555);
  EXPECT_EQ(p555[0], 0x7FFF);
  EXPECT_EQ(p555[1], 0x03E0);
  EXPECT_EQ(p555[2], 0x0000);
  EXPECT_EQ(p555[3], 0x4210);

  MemoryCanvas back(CreateBitmap(4, 1, 1, 16, nullptr));
  ASSERT_TRUE(BitBlt(back.dc, 0, 0, 4, 1, dib555.dc, 0, 0, SRCCOPY));
  uint16_t round[4];
  GetBitmapBits(back.bitmap, sizeof round, round);
  EXPECT_EQ(round[0], 0xFFDF);  // the dropped green bit comes back as 0
  EXPECT_EQ(round[1], 0x07C0);
  EXPECT_EQ(round[3], 0x8410);

  void* bits24 = nullptr;
  MemoryCanvas dib24(MakeDib(4, 1, 24, &bits24), bits24);
  ASSERT_TRUE(BitBlt(dib24.dc, 0, 0, 4, 1, from.dc, 0, 0, SRCCOPY));
  // Pixel 3 starts at byte 3 * 3 = 9, stored as blue, green, red.
  auto* b = static_cast<uint8_t*>(bits24);
  EXPECT_EQ(b[9], 0x84);  // 0x8410: blue 10000 -> 0x84, green 100000 -> 0x82, red -> 0x84
  EXPECT_EQ(b[10], 0x82);
  EXPECT_EQ(b[11], 0x84);
  MemoryCanvas again(CreateBitmap(4, 1, 1, 16, nullptr));
  ASSERT_TRUE(BitBlt(again.dc, 0, 0, 4, 1, dib24.dc, 0, 0, SRCCOPY));
  GetBitmapBits(again.bitmap, sizeof round, round);
  // The copy back is exact because widening fills in just the low bits that narrowing cuts off:
  // 0x84 >> 3 is 16 again and 0x82 >> 2 is 32.
  EXPECT_EQ(std::memcmp(round, source, sizeof source), 0);  // 565 survives 24 bits exactly
}

TEST(Gdi, BitBltClipsBothSides) {
  uint16_t source[9];
  for (int i = 0; i < 9; ++i) source[i] = static_cast<uint16_t>(i + 1);
  MemoryCanvas from(CreateBitmap(3, 3, 1, 16, source));
  MemoryCanvas to(CreateBitmap(3, 3, 1, 16, nullptr));
  // Destination left of and above the bitmap, source running past its right edge.
  ASSERT_TRUE(BitBlt(to.dc, -1, -1, 5, 5, from.dc, 0, 0, SRCCOPY));
  uint16_t out[9];
  GetBitmapBits(to.bitmap, sizeof out, out);
  // Destination (0,0) takes source (1,1), which is 5, and (1,0) takes (2,1), which is 6. Column 2
  // would need source column 3 and row 2 source row 3; neither exists, so those pixels keep the 0
  // of a bitmap made without bits.
  const uint16_t expected[9] = {5, 6, 0, 8, 9, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
  // An empty area counts as success and copies nothing.
  EXPECT_TRUE(BitBlt(to.dc, 0, 0, 0, 3, from.dc, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(to.dc, 0, 0, 3, 3, from.dc, 0, 0, 0x00EE0086));  // only SRCCOPY
  EXPECT_FALSE(BitBlt(reinterpret_cast<HDC>(0x44), 0, 0, 3, 3, from.dc, 0, 0, SRCCOPY));
}

TEST(Gdi, OverlappingCopyWithinOneBitmap) {
  const uint16_t source[4] = {1, 2, 3, 4};
  MemoryCanvas canvas(CreateBitmap(4, 1, 1, 16, source));
  // Source and destination overlap by two pixels. A plain left-to-right copy would read pixels it
  // had just written and give 1, 1, 1, 1.
  ASSERT_TRUE(BitBlt(canvas.dc, 1, 0, 3, 1, canvas.dc, 0, 0, SRCCOPY));
  uint16_t out[4];
  GetBitmapBits(canvas.bitmap, sizeof out, out);
  const uint16_t expected[4] = {1, 1, 2, 3};
  EXPECT_EQ(std::memcmp(out, expected, sizeof out), 0);
}

TEST(Gdi, ScreenDcWritesAndReadsTheSeenScreenInEveryOrientation) {
  for (uint32_t code : {0u, 1u, 2u, 4u}) {
    ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 1, code});
    ASSERT_TRUE(blocks.ok());
    // Codes 1 and 4 turn the picture on its side, so the native 4 by 3 screen is seen as 3 by 4.
    int seenW = (code == 1 || code == 4) ? 3 : 4, seenH = (code == 1 || code == 4) ? 4 : 3;
    std::vector<uint16_t> picture(static_cast<size_t>(seenW) * seenH);
    // The twelve values, 100 to 111, all differ, so a pixel in the wrong place cannot pass
    // unnoticed.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(100 + i);
    MemoryCanvas from(CreateBitmap(seenW, seenH, 1, 16, picture.data()));
    HDC screen = GetDC(nullptr);
    // Taken before the copy: one BitBlt to the screen must count as one new frame, however many
    // pixels it writes.
    uint32_t frames = blocks.header()->presentCount;
    ASSERT_TRUE(BitBlt(screen, 0, 0, seenW, seenH, from.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(blocks.header()->presentCount, frames + 1);
    for (int y = 0; y < seenH; ++y)
      for (int x = 0; x < seenW; ++x) {
        int col, row;
        // BitBlt works in seen coordinates while the screen memory is in native order; the helper
        // gives the native place of a seen pixel.
        testing_support::SeenToNative(code, 4, 3, x, y, &col, &row);
        EXPECT_EQ(blocks.Native(col, row), picture[static_cast<size_t>(y) * seenW + x])
            << "code " << code << " at " << x << "," << y;
      }
    // Reading the screen back gives the same picture.
    MemoryCanvas to(CreateBitmap(seenW, seenH, 1, 16, nullptr));
    ASSERT_TRUE(BitBlt(to.dc, 0, 0, seenW, seenH, screen, 0, 0, SRCCOPY));
    std::vector<uint16_t> read(picture.size());
    GetBitmapBits(to.bitmap, static_cast<LONG>(read.size() * 2), read.data());
    EXPECT_EQ(read, picture) << "code " << code;
    ReleaseDC(nullptr, screen);
  }
}

TEST(Gdi, ScreenIn555GetsConvertedPixels) {
  // The third option is 2 here and 1 in the orientation test; with 2 the screen memory holds
  // RGB555. Code 0 leaves the picture unturned, so (2, 1) is the same place in both coordinate
  // systems.
  ScreenBlocks blocks(ScreenBlocksOptions{4, 3, 2, 0});
  ASSERT_TRUE(blocks.ok());
  const uint16_t white = 0xFFFF;
  MemoryCanvas from(CreateBitmap(1, 1, 1, 16, &white));
  HDC screen = GetDC(nullptr);
  BitBlt(screen, 2, 1, 1, 1, from.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(blocks.Native(2, 1), 0x7FFF);
  ReleaseDC(nullptr, screen);
}

TEST(Gdi, BrushesStockAndSolid) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bm = CreateBitmap(2, 2, 1, 16, nullptr);
  HGDIOBJ defaultBitmap = SelectObject(dc, bm);
  EXPECT_NE(defaultBitmap, nullptr);
  // Reaches past the 2 by 2 bitmap on every side; the fill is clipped to it and still reports
  // success.
  RECT all{-5, -5, 10, 10};
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  uint16_t out[4];
  GetBitmapBits(bm, sizeof out, out);
  EXPECT_EQ(out[3], 0xFFFF);
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);  // fills nothing
  EXPECT_EQ(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  GetBitmapBits(bm, sizeof out, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  EXPECT_EQ(GetStockObject(99), nullptr);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HGDIOBJ previous = SelectObject(dc, red);
  // A new DC starts with the white stock brush.
  EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH));
  // Selecting the old brush again hands back `red`, which is then out of the DC and can be
  // deleted.
  EXPECT_EQ(SelectObject(dc, previous), red);
  EXPECT_TRUE(DeleteObject(red));
  // The handle died with the first call, so deleting it again reports failure. DeleteDC below
  // behaves the same way.
  EXPECT_FALSE(DeleteObject(red));
  EXPECT_EQ(SelectObject(dc, defaultBitmap), bm);
  DeleteObject(bm);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
}

TEST(Gdi, BitmapsGoIntoMemoryDcsOnly) {
  ScreenBlocks blocks;
  HDC screen = GetDC(nullptr);
  HBITMAP bm = CreateBitmap(2, 2, 1, 16, nullptr);
  // Null means refused: the screen DC keeps its own surface, and `bm` stays with the caller to
  // delete.
  EXPECT_EQ(SelectObject(screen, bm), nullptr);
  DeleteObject(bm);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // The first release ended the handle, so the second finds nothing to release.
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST(Gdi, DeviceCapsFollowTheProfile) {
  // A native 480 by 800 screen with code 1 and 192 dots per inch. The resolution caps follow the
  // seen picture, so width and height change places; the dpi is the same in both directions.
  ScreenBlocks blocks(ScreenBlocksOptions{480, 800, 1, 1, 192});
  ASSERT_TRUE(blocks.ok());
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 192);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 192);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 800);  // turned by 90 degrees
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 480);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
  ReleaseDC(nullptr, screen);
}
