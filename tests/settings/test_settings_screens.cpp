// The settings program's screens on the phones of the test matrix, as the tick's frame
// presents them: the main list and each of the fourteen pages at rest, and pages with long
// texts and set paths, against the reference pictures under tests/settings/golden/; a page
// that differs is named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/text/utf.h"
#include "settings/pages/settings_items.h"
#include "tests/support/screen_golden.h"
#include "tests/support/settings/settings_screen_phone.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

struct ScreenCase {
  const char* profile;
  int degrees;
};

std::string Suffix(const ScreenCase& c) { return std::string(c.profile) + "_" + std::to_string(c.degrees) + ".png"; }

// "page_05_wallpaper_wvga_0.png"
std::string PageName(int page, const ScreenCase& c) {
  std::string title = platform::Utf16ToUtf8(SettingsItems.pages[page].title);
  std::transform(title.begin(), title.end(), title.begin(), [](unsigned char ch) { return std::tolower(ch); });
  char number[8];
  std::snprintf(number, sizeof number, "%02d", page);
  return "page_" + std::string(number) + "_" + title + "_" + Suffix(c);
}

class SettingsScreens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SettingsScreens, TheMainListAndEveryPageMatchTheirReferencePictures) {
  const ScreenCase& c = GetParam();
  SettingsScreenPhone phone(c.profile, c.degrees);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.StartScreens();
  phone.ShowMainList();
  EXPECT_EQ(screen_golden::CompareScreenshot(phone.Screenshot("main.png"), screen_golden::kSettingsGolden,
                                             "main_" + Suffix(c), 0),
            "")
      << "the main list";
  for (int page = 0; page < kPageCount; ++page) {
    phone.ShowPage(page);
    const std::string name = PageName(page, c);
    EXPECT_EQ(screen_golden::CompareScreenshot(phone.Screenshot("page.png"), screen_golden::kSettingsGolden, name, 0), "")
        << "page " << page << " (" << name << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, SettingsScreens,
                         ::testing::Values(ScreenCase{"wvga", 0}, ScreenCase{"qvga", 0}, ScreenCase{"wvga", 90}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                           return std::string(info.param.profile) + "_" + std::to_string(info.param.degrees);
                         });

// Pages with values of their own: a clock folder too wide for the screen shows its end, a
// long wallpaper path wraps centred over its second row, a chosen sound and an unlock program
// show "On" (Unlock to Home then veiled), and a GIF wallpaper makes the GIF items usable.
TEST(SettingsScreensWithValues, LongTextsAndSetPathsMatchTheirReferencePictures) {
  SettingsScreenPhone phone("qvga", 0);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.Set("ClockPath", "sz", "AVeryLongClockFolderNameThatIsWiderThanTheScreen\\");
  phone.Set("Wallpaper", "sz", "\\Storage Card\\My Pictures\\Holidays 2026\\The long beach at sunset.gif");
  phone.Set("LockSound", "sz", "\\Windows\\Lock.wav");
  phone.Set("UnlockRunEXE", "sz", "\\Windows\\calc.exe");
  phone.StartScreens();
  const ScreenCase c{"qvga", 0};
  for (int page : {2, 5, 8, 11}) {
    phone.ShowPage(page);
    const std::string name = "values_" + PageName(page, c);
    EXPECT_EQ(screen_golden::CompareScreenshot(phone.Screenshot("page.png"), screen_golden::kSettingsGolden, name, 0), "")
        << "page " << page << " (" << name << ")";
  }
}

}  // namespace
