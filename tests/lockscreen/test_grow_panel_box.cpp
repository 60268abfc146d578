// The panel box grown to its content: the top rows stay, the middle row fills the added rows,
// the bottom rows move down, the alpha plane follows; a box already high enough is left as
// it is, and an empty panel picture stays empty without a fault.
#include <gtest/gtest.h>

#include <cstdint>

#include "lockscreen/panels/grow_panel_box.h"
#include "tests/library/surface_fixtures.h"

namespace {

using surface_fixtures::FormatDisplay;
using surface_fixtures::TestSurface;

// A box of `rows` rows, each row's pixels its row number + 1, alpha 32.
void MakeBox(TestSurface* box, const Display* d, int32_t width, int32_t rows) {
  ASSERT_TRUE(CreateFilledSurface(&box->s, d, width, rows, 0, 1, 32));
  for (int32_t y = 0; y < rows; ++y)
    for (int32_t x = 0; x < width; ++x) box->s.pixels[y * width + x] = static_cast<uint16_t>(y + 1);
}

TEST(GrowPanelBox, TheMiddleRowFillsTheAddedRowsAndTheHalvesKeepTheirPlaces) {
  const Display d = FormatDisplay(false);
  struct Case {
    int32_t rows, grownTo;
  };
  for (const Case c : {Case{4, 10}, Case{5, 6}, Case{1, 3}}) {
    TestSurface box;
    MakeBox(&box, &d, 3, c.rows);
    ASSERT_TRUE(GrowPanelBox(&box.s, &d, c.grownTo));
    ASSERT_EQ(box.s.width, 3);
    ASSERT_EQ(box.s.height, c.grownTo);
    const int32_t m = c.rows / 2, added = c.grownTo - c.rows;
    for (int32_t y = 0; y < c.grownTo; ++y) {
      const int32_t from = y < m ? y : y < m + added ? m : y - added;
      EXPECT_EQ(box.At(2, y), from + 1) << c.rows << " -> " << c.grownTo << " row " << y;
      EXPECT_EQ(box.AlphaAt(0, y), 32) << c.rows << " -> " << c.grownTo << " row " << y;
    }
  }
}

TEST(GrowPanelBox, ABoxHighEnoughOrAnEmptyPictureIsLeftAsItIs) {
  const Display d = FormatDisplay(false);
  TestSurface box;
  MakeBox(&box, &d, 4, 6);
  uint16_t* pixels = box.s.pixels;
  EXPECT_TRUE(GrowPanelBox(&box.s, &d, 6));
  EXPECT_TRUE(GrowPanelBox(&box.s, &d, 2));
  EXPECT_EQ(box.s.height, 6);
  EXPECT_EQ(box.s.pixels, pixels);

  TestSurface empty;
  EXPECT_TRUE(GrowPanelBox(&empty.s, &d, 40));
  EXPECT_EQ(empty.s.height, 0);
  EXPECT_EQ(empty.s.pixels, nullptr);
}

}  // namespace
