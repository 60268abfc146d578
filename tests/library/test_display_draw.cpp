// Drawing into the back buffer: horizontal lines, rectangles in the selected
// Brush with clipping and opacity, selecting draw objects, the grey filter.
#include <gtest/gtest.h>

#include <vector>

#include "library/display.h"
#include "library/pixel_format.h"
#include "tests/support/screen_blocks.h"

using testing_support::ScreenBlocks;
using testing_support::ScreenBlocksOptions;

namespace {

// A raw-frame-buffer Display on a 6 x 4 native screen at the orientation code.
struct Drawing {
  ScreenBlocks blocks;
  Display d{};
  explicit Drawing(uint32_t code = 0, uint32_t format = 1) : blocks(ScreenBlocksOptions{6, 4, format, code}) {
    ConstructDisplay(&d);
    uint8_t backEnd = BACKEND_RAW;
    EXPECT_EQ(InitDisplay(&d, nullptr, &backEnd), 1);
  }
  ~Drawing() { DestroyDisplay(&d); }
  uint16_t At(int x, int y) const {
    return *reinterpret_cast<const uint16_t*>(d.origin + x * d.logicalXStep + y * d.logicalYStep);
  }
  // The logical rows as strings of '#' (the colour) and '.' (anything else).
  std::vector<std::string> Rows(uint16_t colour) const {
    std::vector<std::string> rows;
    for (int y = 0; y < d.logicalHeight; ++y) {
      std::string r;
      for (int x = 0; x < d.logicalWidth; ++x) r += At(x, y) == colour ? '#' : '.';
      rows.push_back(r);
    }
    return rows;
  }
};

using Rows = std::vector<std::string>;

}  // namespace

TEST(DisplayDraw, HorizontalLineCases) {
  struct Case {
    int x1, y1, x2, y2;
    Rows want;
  } cases[] = {
      {1, 1, 4, 1, {"......", ".###..", "......", "......"}},
      {4, 2, 1, 2, {"......", "......", ".###..", "......"}},  // ordered
      {3, 0, 3, 0, {"......", "......", "......", "......"}},  // x1 = x2: nothing
      {2, 1, 2, 2, {"......", "......", "......", "......"}},  // not horizontal
      {-1, 1, 3, 1, {"......", "......", "......", "......"}},  // x1 below 0 is refused
      {5, 3, -4, 3, {"......", "......", "......", "#####."}},  // ordered, then cut at 0
      {3, 3, 99, 3, {"......", "......", "......", "...###"}},  // cut at the width
      {0, 4, 5, 4, {"......", "......", "......", "......"}},  // below the last row
      {0, -1, 5, -1, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Drawing t;
    EXPECT_TRUE(DrawHorizontalLine(&t.d, c.x1, c.y1, c.x2, c.y2, 0xFFFF, 32));
    EXPECT_EQ(t.Rows(0xFFFF), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(DisplayDraw, LineFollowsTheLogicalRotation) {
  Drawing t(1);  // 90 degrees: logical 4 x 6
  ASSERT_EQ(t.d.logicalWidth, 4);
  DrawHorizontalLine(&t.d, 0, 0, 2, 0, 0x1234, 32);
  // Logical (0, 0) and (1, 0) lie in column 0 of the last and second-last physical rows.
  EXPECT_EQ(t.blocks.pixels()[0], 0);
  ASSERT_TRUE(PresentFrame(&t.d));
  EXPECT_EQ(t.blocks.Native(0, 3), 0x1234);
  EXPECT_EQ(t.blocks.Native(0, 2), 0x1234);
  EXPECT_EQ(t.blocks.Native(0, 1), 0);
}

TEST(DisplayDraw, LineBlendsWithTheOpacity) {
  Drawing t;
  FillBackBuffer(&t.d, 0);
  DrawHorizontalLine(&t.d, 0, 0, 2, 0, 0xFFFF, 16);
  EXPECT_EQ(t.At(0, 0), 0x7BEF);
  EXPECT_EQ(t.At(1, 0), 0x7BEF);
  EXPECT_EQ(t.At(2, 0), 0);
  DrawHorizontalLine(&t.d, 0, 1, 1, 1, 0xFFFF, 0);
  EXPECT_EQ(t.At(0, 1), 0);
}

TEST(DisplayDraw, RectangleClipping) {
  struct Case {
    int x1, y1, x2, y2;
    Rows want;
  } cases[] = {
      {1, 1, 3, 3, {"......", ".##...", ".##...", "......"}},
      {3, 3, 1, 1, {"......", ".##...", ".##...", "......"}},    // corners in either order
      {-2, -2, 2, 1, {"##....", "......", "......", "......"}},  // cut at 0
      {4, 2, 50, 50, {"......", "......", "....##", "....##"}},  // cut at the size
      {7, 1, 9, 3, {"......", "......", "......", "......"}},    // right of the area
      {-5, -5, -1, 2, {"......", "......", "......", "......"}},  // left of it
      {2, 2, 2, 4, {"......", "......", "......", "......"}},    // empty
      {-9, -9, 99, 99, {"######", "######", "######", "######"}},
  };
  for (const Case& c : cases) {
    Drawing t;
    Brush brush;
    InitBrush(&brush);
    SetBrushColor(&brush, 0xF800);
    SelectDrawObject(&t.d, &brush.header);
    EXPECT_TRUE(FillRectangle(&t.d, c.x1, c.y1, c.x2, c.y2, 32));
    EXPECT_EQ(t.Rows(0xF800), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(DisplayDraw, RectangleNeedsABrushAndBlends) {
  Drawing t;
  FillBackBuffer(&t.d, 0);
  EXPECT_TRUE(FillRectangle(&t.d, 0, 0, 6, 4, 32));  // nothing selected: nothing drawn
  EXPECT_EQ(t.Rows(0), Rows(4, "######"));
  Brush brush;
  InitBrush(&brush);
  SetBrushColor(&brush, 0xFFFF);
  SelectDrawObject(&t.d, &brush.header);
  FillRectangle(&t.d, 0, 0, 1, 1, 16);
  EXPECT_EQ(t.At(0, 0), 0x7BEF);
}

// A rectangle covers the same logical pixels whatever the turn of the screen, at full
// opacity and blended over what was there, and leaves every other pixel alone.
TEST(DisplayDraw, RectanglesCoverTheSameLogicalPixelsAtEveryTurn) {
  for (uint32_t code : {0u, 1u, 2u, 4u})
    for (uint8_t opacity : {uint8_t(32), uint8_t(12)}) {
      Drawing t(code);
      std::vector<uint16_t> before;
      for (int y = 0; y < t.d.logicalHeight; ++y)
        for (int x = 0; x < t.d.logicalWidth; ++x) {
          uint16_t* p = reinterpret_cast<uint16_t*>(t.d.origin + x * t.d.logicalXStep + y * t.d.logicalYStep);
          *p = static_cast<uint16_t>(0x0841 * (x + 1) + 0x1000 * y);
          before.push_back(*p);
        }
      Brush brush;
      InitBrush(&brush);
      SetBrushColor(&brush, 0xF81F);
      SelectDrawObject(&t.d, &brush.header);
      ASSERT_TRUE(FillRectangle(&t.d, 1, 2, 3, 4, opacity));
      for (int y = 0; y < t.d.logicalHeight; ++y)
        for (int x = 0; x < t.d.logicalWidth; ++x) {
          const uint16_t was = before[size_t(y * t.d.logicalWidth + x)];
          const bool inside = x >= 1 && x < 3 && y >= 2 && y < 4;
          const uint16_t want =
              !inside ? was : opacity >= 32 ? 0xF81F : BlendPixel(was, 0xF81F, opacity, t.d.formatShift, t.d.spreadMask);
          EXPECT_EQ(t.At(x, y), want) << "code " << code << " opacity " << int(opacity) << " at " << x << "," << y;
        }
    }
}

TEST(DisplayDraw, SelectDrawObject) {
  Drawing t;
  EXPECT_EQ(SelectDrawObject(&t.d, nullptr), nullptr);
  EXPECT_EQ(t.d.lastError, 113);
  Brush a, b;
  InitBrush(&a);
  InitBrush(&b);
  EXPECT_EQ(a.header.kind, KIND_BRUSH);
  EXPECT_EQ(a.colour, 0);
  EXPECT_EQ(SelectDrawObject(&t.d, &a.header), nullptr);
  EXPECT_EQ(SelectDrawObject(&t.d, &b.header), &a.header);
  DrawObject other{42};
  EXPECT_EQ(SelectDrawObject(&t.d, &other), nullptr);  // not a brush: not stored
  EXPECT_EQ(t.d.brushSlot, &b.header);
  EXPECT_EQ(DestroyBrush(&a), &a);
}

TEST(DisplayDraw, FillAndGrey) {
  for (uint32_t format : {1u, 2u}) {
    Drawing t(0, format);
    EXPECT_TRUE(FillBackBuffer(&t.d, 0xFF));
    EXPECT_EQ(t.d.backBuffer[23], 0xFFFF);
    // 565: red 31, green 63 (green5 31), blue 0 -> (31 + 31 + 0) / 3 = 20 in every channel.
    // 555: red 31, green 31, blue 0 -> 20 as well.
    uint16_t yellow = format == 1 ? 0xFFE0 : 0x7FE0;
    t.d.backBuffer[0] = yellow;
    t.d.backBuffer[1] = 0;
    t.d.backBuffer[5] = format == 1 ? 0xF802 : 0x7C02;  // red 31, green 0, blue 2 -> 11
    t.d.backBuffer[23] = format == 1 ? 0xFFFF : 0x7FFF;
    GreyBackBuffer(&t.d);
    uint16_t grey20 = format == 1 ? static_cast<uint16_t>((20 << 11) | (20 << 6) | 20)
                                  : static_cast<uint16_t>((20 << 10) | (20 << 5) | 20);
    EXPECT_EQ(t.d.backBuffer[0], grey20) << format;
    EXPECT_EQ(t.d.backBuffer[1], 0);
    EXPECT_EQ(t.d.backBuffer[5], format == 1 ? 0x5ACB : 0x2D6B);
    EXPECT_EQ(t.d.backBuffer[23], format == 1 ? 0xFFDF : 0x7FFF);  // the lowest green bit is 0 in 565
  }
}
