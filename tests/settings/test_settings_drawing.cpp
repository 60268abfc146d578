// The settings program's drawing rules on the in-process phone: which row box a row takes,
// the scroll thumb's fade, the about ticker's steps, the special pages' pictures and
// measures (the pad's keys and band, a pad too tall for its screen, the timer's wheels, the theme panel grown to its
// content and its button's fallback), and the confirm dialog over the darkened list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "library/scale_pixels.h"
#include "settings/layout/box_images.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/special_pages.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/bottom_bar.h"
#include "settings/paint/frame_composition.h"
#include "settings/paint/frame_state.h"
#include "settings/paint/main_list.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"
#include "tests/support/screen_golden.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

class SettingsDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { phone_ = new SettingsScreenPhone("qvga", 0); }
  static void TearDownTestSuite() {
    delete phone_;
    phone_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(phone_->ok()) << phone_->error();
    phone_->StartScreens();
  }
  static SettingsScreenPhone* phone_;
};
SettingsScreenPhone* SettingsDrawing::phone_ = nullptr;

TEST_F(SettingsDrawing, ARowTakesTheFirstOrLastBoxByItsNeighbours) {
  struct Case {
    int page, item;
    BoxRow row;
    RowBoxKind box;
  };
  const Case cases[] = {
      {0, 0, BoxRow_Plain, Box_First},    // the page's first item
      {0, 9, BoxRow_Plain, Box_Last},     // its last
      {0, 4, BoxRow_Plain, Box_Middle},
      {1, 1, BoxRow_Plain, Box_First},    // right after the caption "On Battery Power:"
      {1, 5, BoxRow_Plain, Box_Last},     // right before the caption "On External Power:"
      {1, 7, BoxRow_Plain, Box_First},
      {5, 0, BoxRow_Upper, Box_First},    // a two-row first item: its upper row first ...
      {5, 0, BoxRow_Lower, Box_Middle},   // ... its lower row never a first box
      {2, 8, BoxRow_Upper, Box_Middle},
      {3, 6, BoxRow_Upper, Box_Middle},   // a two-row last item: its upper row never a last box ...
      {3, 6, BoxRow_Lower, Box_Last},     // ... its lower row the last
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemBoxKind(c.page, c.item, c.row), c.box) << "page " << c.page << " item " << c.item << " row "
                                                         << int{c.row};
}

TEST_F(SettingsDrawing, TheThumbBrightensWhileTheListMovesAndFadesAtRest) {
  phone_->ShowMainList();
  ASSERT_NE(SettingsLayout.ScrollMin, 0);
  FrameState.Dragging = 1;
  const BYTE rising[] = {4, 8, 12, 16, 20, 20};
  for (BYTE want : rising) {
    DrawScrollIndicator(0);
    EXPECT_EQ(FrameState.ThumbOpacity, want);
  }
  FrameState.Dragging = 0;
  FrameState.FlingY = -3.5;  // a fling keeps it bright
  DrawScrollIndicator(0);
  EXPECT_EQ(FrameState.ThumbOpacity, 20);
  FrameState.FlingY = 0.0;
  DrawScrollIndicator(0);
  EXPECT_EQ(FrameState.ThumbOpacity, 19);
  // Sliding sideways (a transition) draws no thumb and leaves its fade.
  DrawScrollIndicator(10);
  EXPECT_EQ(FrameState.ThumbOpacity, 19);
  // A list that fits has no thumb at all.
  SettingsLayout.ScrollMin = 0;
  FrameState.Dragging = 1;
  DrawScrollIndicator(0);
  EXPECT_EQ(FrameState.ThumbOpacity, 19);
}

TEST_F(SettingsDrawing, TheTickerMovesByTheTimeSinceItsLastStepAndStopsAtTheAddress) {
  SetPixelScaleShift(1);
  EXPECT_DOUBLE_EQ(TickerStep(60), 1.0);
  EXPECT_DOUBLE_EQ(TickerStep(30), 0.5);
  EXPECT_DOUBLE_EQ(TickerStep(61), 1.0);    // after a pause: s(1) / 2
  SetPixelScaleShift(0);
  EXPECT_DOUBLE_EQ(TickerStep(60), 0.5);
  EXPECT_DOUBLE_EQ(TickerStep(500), 0.0);   // in whole pixels: 0 on a normal screen
  // At the web address the line stays.
  const double end = SettingsSkin.AboutTailWidth - SettingsSkin.AboutLine.width;
  FrameState.TickerX = end;
  DrawAboutTicker();
  EXPECT_DOUBLE_EQ(FrameState.TickerX, end);
}

TEST_F(SettingsDrawing, ThePadsPageHasItsTwelveKeysAtTheFootAndItsBand) {
  LoadPasswordPage();
  const SpecialPagesValues& p = SpecialPages;
  ASSERT_GT(p.KeySlot.height, 0);
  EXPECT_EQ(p.PadBottomRowY, SettingsState.ScreenHeight - p.KeySlot.height);
  EXPECT_EQ(p.PageSurface.width * p.PageSurface.height, SettingsState.ScreenWidth * SettingsState.ScreenHeight);
  EXPECT_LE(p.PadBandMargin, ScalePixels(12));
  EXPECT_EQ(p.PadBand.height, 2 * p.PadBandMargin + p.PromptSlot.height);
  EXPECT_EQ(p.PadStep, 1);  // no PIN stored: a new one is asked for
  for (BYTE digit : p.EnteredCode) EXPECT_EQ(digit, 0);
  for (int g = 0; g < kGlyphSlotCount; ++g) EXPECT_GT(p.GlyphSlots[g].width, 0) << g;
  UnloadPasswordPage();
  EXPECT_EQ(p.PageSurface.width, 0);
  EXPECT_EQ(p.GlyphSlots[0].width, 0);
}

TEST_F(SettingsDrawing, APadTooTallForTheScreenLeavesNoMarginAroundItsPrompt) {
  namespace fs = std::filesystem;
  const fs::path gfx = phone_->device().fs() + "/Program Files/Kelo/gfx";
  fs::copy_file(gfx / "pwkey.png", gfx / "pwkey.kept", fs::copy_options::overwrite_existing);
  // Keys of the backdrop's 80 rows: four of them are the whole qvga screen.
  fs::copy_file(gfx / "stbg.png", gfx / "pwkey.png", fs::copy_options::overwrite_existing);
  LoadPasswordPage();
  EXPECT_EQ(SpecialPages.PadBandMargin, 0);
  EXPECT_EQ(SpecialPages.PadBand.height, SpecialPages.PromptSlot.height);
  UnloadPasswordPage();
  fs::rename(gfx / "pwkey.kept", gfx / "pwkey.png");
}

TEST_F(SettingsDrawing, TheTimersWheelsFitAboveTheStartButton) {
  LoadTimerPage();
  const SpecialPagesValues& p = SpecialPages;
  EXPECT_EQ(p.WheelTop, ScalePixels(40));
  EXPECT_LE(p.WheelBottom, p.StartButtonY);
  EXPECT_EQ(p.StartButtonY, SettingsLayout.BarTop - PageSurfaces.ButtonSlot.height - ScalePixels(8));
  EXPECT_EQ(p.WheelRowHeight, 2 * (p.GlyphSlots[0].height - ScalePixels(1)));
  EXPECT_GT(p.DigitColumnWidth, p.GlyphSlots[8].width);
  UnloadTimerPage();
}

TEST_F(SettingsDrawing, TheThemePanelGrowsToItsContentAndTakesThePlainButtonWithoutTheWideOne) {
  SettingsItems.currentPage = 9;
  LoadThemePage();
  const SpecialPagesValues& p = SpecialPages;
  EXPECT_GE(p.PromptSlot.height, SettingsSkin.RowHeight + SettingsSkin.ButtonHeight + ScalePixels(40));
  EXPECT_EQ(p.PanelY, (SettingsState.ScreenHeight - p.PromptSlot.height) / 2);
  const int32_t wide = p.PanelButton.width;
  UnloadThemePage();
  std::filesystem::remove(phone_->device().fs() + "/Program Files/Kelo/gfx/ptbuttonL.png");
  LoadThemePage();
  EXPECT_GT(p.PanelButton.width, 0);
  EXPECT_LT(p.PanelButton.width, wide);
  EXPECT_EQ(p.PanelButtonHalfW, p.PanelButton.width / 2);
  UnloadThemePage();
}

TEST_F(SettingsDrawing, TheExitDialogAsksOverTheDarkenedList) {
  phone_->ShowMainList();
  FrameState.DialogMode = Dialog_Exit;
  RedrawAll();
  EXPECT_EQ(screen_golden::CompareScreenshot(phone_->Screenshot("dialog.png"), screen_golden::kSettingsGolden,
                                             "dialog_exit_qvga_0.png", 0),
            "");
  FrameState.DialogMode = Dialog_None;
}

}  // namespace
