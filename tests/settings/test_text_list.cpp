// The text list widget: which rows it renders as the list scrolls, the selection of a press
// and what a release gives, the press above the first row, and the scroll thumb's fade.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/time/clock.h"
#include "settings/lists/text_list.h"
#include "tests/support/heap_display.h"

namespace {

constexpr int32_t kRowHeight = 30;
constexpr int32_t kListTop = 56;

class TextListTest : public ::testing::Test {
 protected:
  void SetUp() override { display = testing_support::MakeDisplay(240, 320); }
  void TearDown() override {
    list.Destroy();
    DestroyDisplay(&display);
  }
  // A list with room for `rows` rows and `count` items "Item N" named "nameN".
  void Fill(int rows, int count) {
    list.Setup(&display, 228, kRowHeight, 16, 16, RGB(5, 5, 5), RGB(255, 255, 255), 10, kListTop, 235, 239,
               RGB(82, 112, 246));
    list.SetListRect(0, kListTop, 240, kListTop + rows * kRowHeight);
    list.Clear();
    for (int i = 0; i < count; ++i) {
      const std::u16string name = u"name" + std::u16string(1, char16_t(u'A' + i));
      const std::u16string value = u"Item " + std::u16string(1, char16_t(u'A' + i));
      list.AddItem(name.c_str(), value.c_str());
    }
    list.Reset(count);
  }
  Display display{};
  TextList list;
};

TEST_F(TextListTest, OnlyTheRowsThatScrollIntoViewAreRendered) {
  Fill(8, 20);
  EXPECT_EQ(list.capacity, 9);
  EXPECT_EQ(list.renderCount, 9);  // the first window
  list.Draw(-3 * kRowHeight, 0.0);
  EXPECT_EQ(list.renderCount, 9 + 3);
  list.Draw(-3 * kRowHeight - 10, 0.0);  // within the same rows
  EXPECT_EQ(list.renderCount, 12);
  list.Draw(-14 * kRowHeight, 0.0);  // past the last window: the ring moves on to its end
  EXPECT_EQ(list.renderCount, 12 + 8);
  list.Draw(-10 * kRowHeight, 0.0);  // one row back above it
  EXPECT_EQ(list.renderCount, 21);
  // From the top, a jump of twelve rows renders the whole ring once.
  Fill(8, 20);
  list.Draw(-12 * kRowHeight, 0.0);
  EXPECT_EQ(list.renderCount, 9 + 9);
}

TEST_F(TextListTest, AListShorterThanItsRoomShowsNoThumbAndNeverRendersAgain) {
  Fill(8, 5);
  EXPECT_EQ(list.scrollable, 0);
  const int32_t rendered = list.renderCount;
  EXPECT_EQ(rendered, 5);
  EXPECT_TRUE(list.Press(100, kListTop + 5, 0));
  EXPECT_EQ(list.pressed, 0);
  for (int32_t offset : {0, -40, 30, -10}) list.Draw(offset, 5.0);
  EXPECT_EQ(list.renderCount, rendered);
  EXPECT_EQ(list.thumbOpacity, 0);
}

TEST_F(TextListTest, TheThumbShowsAfterFourFramesWithTheFingerDownAndFadesOverSixteen) {
  Fill(8, 20);
  ASSERT_TRUE(list.Press(100, kListTop + 5, 0));
  for (int i = 0; i < 4; ++i) list.Draw(0, 0.0);
  EXPECT_EQ(list.thumbOpacity, 16);
  WCHAR value[32] = {};
  list.Release(100, kListTop + 5, value, 32);
  for (int i = 0; i < 15; ++i) list.Draw(0, 0.0);
  EXPECT_EQ(list.thumbOpacity, 1);
  list.Draw(0, 0.0);
  EXPECT_EQ(list.thumbOpacity, 0);
  // A fling keeps it shown.
  list.Draw(0, -3.5);
  EXPECT_EQ(list.thumbOpacity, 4);
}

TEST_F(TextListTest, AReleaseGivesTheRowsValueOnlyAfterAHoldOfMoreThan150Ms) {
  Fill(8, 20);
  WCHAR value[32] = {};
  ASSERT_TRUE(list.Press(100, kListTop + 2 * kRowHeight + 5, 0));
  EXPECT_EQ(list.selectedRow, 2);
  EXPECT_FALSE(list.Release(100, kListTop + 2 * kRowHeight + 5, value, 32));  // at once
  EXPECT_EQ(value[0], 0);
  EXPECT_EQ(list.selectedRow, 2);  // the caller clears it
  list.pressTime = GetTickCount() - 151;
  EXPECT_TRUE(list.Release(100, kListTop + 2 * kRowHeight + 5, value, 32));
  EXPECT_EQ(std::u16string(value), u"Item C");
  WCHAR name[4] = {};
  EXPECT_TRUE(list.GetSelectedName(name, 4));
  EXPECT_EQ(std::u16string(name), u"nam");  // cut to the target
  list.ClearSelection();
  EXPECT_FALSE(list.GetSelectedName(name, 4));
  EXPECT_FALSE(list.Release(100, kListTop + 5, value, 32));
}

TEST_F(TextListTest, MovingHalfARowAwayClearsTheSelectionEvenWhenTheFingerComesBack) {
  Fill(8, 20);
  const int32_t y = kListTop + kRowHeight + 10;
  ASSERT_TRUE(list.Press(100, y, 0));
  EXPECT_TRUE(list.Move(100 + kRowHeight / 2 - 1, y, 0));
  EXPECT_FALSE(list.Move(100, y + kRowHeight / 2, 0));
  EXPECT_FALSE(list.Move(100, y, 0));
  list.pressTime = GetTickCount() - 500;
  WCHAR value[32] = {};
  EXPECT_FALSE(list.Release(100, y, value, 32));
}

TEST_F(TextListTest, APressAboveTheFirstRowSelectsNoRow) {
  Fill(8, 20);
  // Pulled down by 20: row 0 starts 20 below the list's top; a press above it is no row.
  EXPECT_TRUE(list.Press(100, kListTop + 5, 20));
  EXPECT_EQ(list.selectedRow, -1);
  EXPECT_TRUE(list.Press(100, kListTop + 25, 20));
  EXPECT_EQ(list.selectedRow, 0);
  // Outside the rectangle: no press at all; its right and bottom edges are outside.
  EXPECT_FALSE(list.Press(240, kListTop + 5, 0));
  EXPECT_FALSE(list.Press(100, kListTop + 8 * kRowHeight, 0));
  EXPECT_FALSE(list.Press(100, kListTop - 1, 0));
}

TEST_F(TextListTest, ARowIconShiftsTheRowsEvenWhenItsFileIsMissing) {
  Fill(8, 3);
  list.SetRowIcon(u"\\nowhere\\delete.png");
  EXPECT_EQ(list.hasIcon, 1);
  EXPECT_EQ(list.icon.width, 0);
  list.Draw(0, 0.0);  // draws the rows one row height in, no icon
}

}  // namespace
