// The settings program's screen layout on the phones of the test matrix: the layout's
// numbers per profile against the figures its formulas give for the skin of this build
// (written out by hand below, so that the code is not its own reference), the main list's
// and a page's scroll metrics, a page that fits, and the turn between portrait and landscape.
#include <gtest/gtest.h>

#include <string>

#include "library/display_angle.h"
#include "settings/layout/backgrounds.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

constexpr int kGeneralPage = 0;   // 10 items, two of them counted twice: 12 rows, which scroll
constexpr int kLanguagePage = 10;  // one text line, counted as two rows: fits on every screen

struct LayoutCase {
  const char* profile;
  int degrees;
  // The screen and the skin: W, H, the row height (stbox.png's height - 1).
  int w, h, rowHeight;
  // ListBottom = H - s(50), BarTop = H - s(40), Slot = (W + s(20)) / 4, SwitchX = W - 60 s - s(12),
  // StepperX = W - 100 s - s(12), DialogRightX = W - 88 s - s(30).
  int listBottom, barTop, slot, switchX, stepperX, dialogRightX;
  // The row boxes' width, W - s(12).
  int boxWidth;
  // Back x = (Slot - 40 s) / 2 - s(10), y = BarTop + (s(40) - 32 s) / 2; Exit x = W + s(10) + (Slot - 40 s) / 2 - Slot.
  int backX, backY, exitX;
  // The main list: 15 rows; ScrollMin = H - 15 RowHeight - H/4; ScrollLimit = ScrollMin - H/4;
  // ThumbLength = V x V / -ScrollLimit at most V, V = BarTop - s(16).
  int menuScrollMin, menuScrollLimit, menuThumb;
  // The General page: ScrollMin = H - 12 RowHeight - H/4 - s(50).
  int pageScrollMin, pageScrollLimit, pageThumb;
};

const LayoutCase kCases[] = {
    // s(n) = 2n: V = 720 - 32 = 688; 688^2 / 815 = 580; 688^2 / 672 = 704, at most 688.
    {"wvga", 0, 480, 800, 81, 700, 720, 130, 336, 256, 244, 456, 5, 728, 395, -615, -815, 580, -472, -672, 688},
    // s(n) = n: V = 280 - 16 = 264; 264^2 / 440 = 158; 264^2 / 370 = 188.
    {"qvga", 0, 240, 320, 40, 270, 280, 65, 168, 128, 122, 228, 2, 284, 197, -360, -440, 158, -290, -370, 188},
    // Turned: V = 400 - 32 = 368; 368^2 / 975 = 138; 368^2 / 832 = 162.
    {"wvga", 90, 800, 480, 81, 380, 400, 210, 656, 576, 564, 776, 45, 408, 675, -855, -975, 138, -712, -832, 162},
};

class SettingsLayoutNumbers : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SettingsLayoutNumbers, TheLayoutAndScrollMetricsFollowTheFormulas) {
  const LayoutCase& c = GetParam();
  SettingsScreenPhone phone(c.profile, c.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.StartScreens();
  const SettingsLayoutValues& l = SettingsLayout;
  EXPECT_EQ(SettingsState.ScreenWidth, c.w);
  EXPECT_EQ(SettingsState.ScreenHeight, c.h);
  EXPECT_EQ(SettingsSkin.RowHeight, c.rowHeight);
  EXPECT_EQ(l.ListBottom, c.listBottom);
  EXPECT_EQ(l.BarTop, c.barTop);
  EXPECT_EQ(l.Slot, c.slot);
  EXPECT_EQ(l.SwitchX, c.switchX);
  EXPECT_EQ(l.StepperX, c.stepperX);
  EXPECT_EQ(l.DialogRightX, c.dialogRightX);
  EXPECT_EQ(l.BottomButtons[Bottom_Back].x, c.backX);
  EXPECT_EQ(l.BottomButtons[Bottom_Back].y, c.backY);
  EXPECT_EQ(l.BottomButtons[Bottom_Exit].x, c.exitX);
  for (const Surface& box : PageSurfaces.BoxImages) EXPECT_EQ(box.width, c.boxWidth);

  // The main list never fits these screens: it scrolls, and its metrics are kept for the menu.
  EXPECT_EQ(l.MenuScrollMin, c.menuScrollMin);
  EXPECT_EQ(l.MenuScrollLimit, c.menuScrollLimit);
  EXPECT_EQ(l.ScrollMin, c.menuScrollMin);
  EXPECT_EQ(l.ThumbLength, c.menuThumb);
  EXPECT_EQ(PageSurfaces.MainBackground.height, 15 * c.rowHeight + c.h);

  ASSERT_TRUE(BuildPageBackground(kGeneralPage));
  EXPECT_EQ(l.ScrollMin, c.pageScrollMin);
  EXPECT_EQ(l.ScrollLimit, c.pageScrollLimit);
  EXPECT_EQ(l.ThumbLength, c.pageThumb);
  EXPECT_EQ(PageSurfaces.PageBackground.height, 12 * c.rowHeight + c.h);

  // A page that fits does not scroll and its background is two screens tall.
  ASSERT_TRUE(BuildPageBackground(kLanguagePage));
  EXPECT_EQ(l.ScrollMin, 0);
  EXPECT_EQ(l.ThumbLength, 0);
  EXPECT_EQ(PageSurfaces.PageBackground.height, 2 * c.h);
  EXPECT_EQ(PageSurfaces.PageBackground.width, c.w);
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsLayoutNumbers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.profile) + "_" + std::to_string(info.param.degrees);
                         });

TEST(SettingsLayoutTurn, AQuarterTurnSwapsTheSidesAndAHalfTurnKeepsThem) {
  SettingsScreenPhone phone("wvga", 0);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.StartScreens();
  struct Step {
    int degrees;
    int w, h;
  };
  // 0 to 90 turns, 90 to 270 keeps the axes, 270 to 180 turns back, 180 to 0 keeps them.
  const Step steps[] = {{90, 800, 480}, {270, 800, 480}, {180, 480, 800}, {0, 480, 800}};
  for (const Step& step : steps) {
    phone.device().CtlOk({"rotate", std::to_string(step.degrees)});
    ComputeSettingsLayout();
    EXPECT_EQ(SettingsState.ScreenWidth, step.w) << step.degrees;
    EXPECT_EQ(SettingsState.ScreenHeight, step.h) << step.degrees;
    EXPECT_EQ(SettingsState.LayoutAngle, GetDisplayAngle()) << step.degrees;
    EXPECT_EQ(SettingsLayout.BarTop, step.h - 80) << step.degrees;
  }
}

// Before any list is built the scroll limit is 0, and a list that cannot scroll has no thumb:
// the length is never a division by a limit of 0 or above.
TEST(SettingsLayoutThumb, NoListOrOneThatCannotScrollHasNoThumb) {
  SettingsLayout = SettingsLayoutValues{};
  SettingsLayout.BarTop = 720;
  SettingsLayout.StatusBarHeight = 32;
  EXPECT_EQ(ThumbLengthFor(0), 0);
  EXPECT_EQ(ThumbLengthFor(40), 0);
  EXPECT_EQ(ThumbLengthFor(-688), 688);
  EXPECT_EQ(ThumbLengthFor(-1376), 344);
  SettingsLayout = SettingsLayoutValues{};
}

// A list that only just does not fit a very short screen would rest below its place: its
// lowest resting offset is 0 at most.
TEST(SettingsLayoutThumb, AListThatJustDoesNotFitRestsAtZeroAtMost) {
  SettingsLayout = SettingsLayoutValues{};
  SettingsState.ScreenHeight = 100;
  EXPECT_EQ(SetListScrollMetrics(40, 30, 0), 40);
  EXPECT_EQ(SettingsLayout.ScrollMin, 0);  // 100 - 40 - 25 would be 35
  EXPECT_EQ(SettingsLayout.ScrollLimit, -25);
  EXPECT_EQ(SetListScrollMetrics(20, 30, 0), 100);  // fits: the background is the screen
  SettingsLayout = SettingsLayoutValues{};
  SettingsState = SettingsStateValues{};
}

}  // namespace
