// The settings program's side of the sleep timer, in process: the time left in words; Start
// on the timer screen writes the end in local time and tells the watcher, and the program
// ends; without a watcher the end stays written and the screen goes back to its page; 0 hours
// and 0 minutes, or an end that cannot be written, store nothing and show no timer; a tap on
// a running timer deletes it, tells the watcher (so that it drops its wake-up) and stays.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "library/date_helpers.h"
#include "platform/text/utf.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/special_pages.h"
#include "settings/pages/settings_items.h"
#include "settings/skin/settings_skin.h"
#include "settings/sleep/sleep_timer.h"
#include "settings/store/config_values.h"
#include "settings/texts/value_texts.h"
#include "settings/touch/page_rows.h"
#include "settings/touch/pen_handlers.h"
#include "settings/window/settings_state.h"
#include "settings/window/ui_state.h"
#include "tests/support/eventually.h"
#include "tests/support/settings/settings_screen_phone.h"
#include "tests/support/stored_pins.h"

namespace {

using settings_screen_phone::SettingsScreenPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kFenuPage = 7;
constexpr int64_t kSecond = 10000000LL, kMinute = 60 * kSecond, kHour = 60 * kMinute;
// The watcher's message after SleepTimer changed, as its stand-in window records it.
const char* kAddSleepTimer = "0x8061 0x0 0x0";

std::string Hex64(int64_t value) {
  std::vector<BYTE> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i)));
  return stored_pins::Hex(bytes);
}

class SleepTimerItem : public ::testing::Test {
 protected:
  SleepTimerItem() : phone("wvga", 0) {}
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }

  void Start() {
    phone.StartScreens();
    phone.ShowPage(kFenuPage);
  }
  void Watcher() { phone.device().CtlOk({"stub-window", "Pexo2", "Pexo2"}); }
  int64_t LocalNow() { return FileTimeValue(LocalFileTimeNow()); }
  void Tap(int32_t x, int32_t y) {
    CheckPress(x, y);
    phone.device().CtlOk({"time", "advance", "200"});
    OnPenUp(x, y);
  }
  void TapSleepRow() {
    const ItemPosition at = SettingsItems.sleepTimer;
    int32_t top = FirstPageRowTop();
    for (int i = 0; i < at.item; ++i) top += PageRowAdvance(SettingsItems.items[at.page][i].kind);
    Tap(SettingsState.ScreenWidth / 2, top + SettingsSkin.Switch.height / 2);
  }
  // The wheels turned to the hours and minutes, and Start tapped.
  void StartAfter(int hours, int minutes) {
    TapSleepRow();
    ASSERT_EQ(SettingsState.UiState, State_Timer);
    SpecialPages.HourWheelOffset = -hours * SpecialPages.WheelRowHeight;
    SpecialPages.MinuteWheelOffset = -minutes * SpecialPages.WheelRowHeight;
    Tap(SpecialPages.StartButtonX + PageSurfaces.ButtonHalfW / 2,
        SpecialPages.StartButtonY + PageSurfaces.ButtonSlot.height / 2);
  }
  bool Stored() { return phone.device().Ctl({"reg", "get", kKey, "SleepTimer"}).ok; }
  int64_t StoredEnd() {
    const std::vector<BYTE> bytes = stored_pins::FromRegAnswer(phone.device().CtlOk({"reg", "get", kKey, "SleepTimer"}));
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size() && i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<int64_t>(value);
  }
  bool WatcherTold() {
    return testing_support::Eventually([&] {
      return phone.device().CtlOk({"received", "Pexo2"}).find(kAddSleepTimer) != std::string::npos;
    });
  }
  int32_t Item() { return ItemAt(SettingsItems.sleepTimer).value; }

  SettingsScreenPhone phone;
};

TEST_F(SleepTimerItem, TheTimeLeftIsToldInHoursAndMinutesOrMinutesOrSeconds) {
  Start();
  struct LeftCase {
    int64_t left;
    const char* text;
  };
  const LeftCase cases[] = {
      {kHour + kMinute, "in 1 hour 1 min"}, {2 * kHour + 30 * kMinute, "in 2 hours 30 mins"},
      {kHour, "in 1 hour"},                 {kHour + 59 * kSecond, "in 1 hour"},
      {5 * kMinute + 3 * kSecond, "in 5 mins"}, {kMinute, "in 1 min"},
      {59 * kSecond, "in 59 s"},            {kSecond / 2, ""},
      {0, ""},                              {-5 * kMinute, ""},
  };
  for (const LeftCase& c : cases) {
    WCHAR text[kSleepTextUnits] = {};
    SleepTimeLeftText(c.left, text);
    EXPECT_EQ(platform::Utf16ToUtf8(text), c.text) << c.left;
  }
}

TEST_F(SleepTimerItem, StartStoresTheEndInLocalTimeTellsTheWatcherAndEnds) {
  // Local time an hour east of UTC, the local clock at 18:30: the end is 19:40 of the local
  // clock (a few seconds more for the taps), not of UTC.
  phone.device().CtlOk({"time", "zone", "-60"});
  phone.device().CtlOk({"time", "set-local", "2026-12-24T18:30"});
  SYSTEMTIME local{2026, 12, 0, 24, 19, 40, 0, 0};
  FILETIME expected{};
  ASSERT_TRUE(SystemTimeToFileTime(&local, &expected));
  Watcher();
  Start();
  StartAfter(1, 10);
  ASSERT_TRUE(Stored());
  const int64_t end = StoredEnd();
  EXPECT_GE(end, FileTimeValue(expected));
  EXPECT_LT(end, FileTimeValue(expected) + 10 * kSecond);
  EXPECT_TRUE(WatcherTold());
  EXPECT_EQ(SettingsState.Leaving, 1);
  EXPECT_EQ(Item(), 1);
}

TEST_F(SleepTimerItem, WithoutAWatcherTheEndStaysWrittenAndThePageComesBackShowingIt) {
  Start();
  StartAfter(0, 10);
  EXPECT_TRUE(Stored());
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(SettingsState.Leaving, 0);
  FormatSleepTimer();  // the clock's next tick
  EXPECT_EQ(Item(), 1);
  EXPECT_GT(ValueTexts.SleepTimerText.width, 0);
}

TEST_F(SleepTimerItem, NoTimeOrAnEndThatCannotBeWrittenStoresNothingAndShowsNoTimer) {
  Watcher();
  Start();
  StartAfter(0, 0);
  EXPECT_FALSE(Stored());
  EXPECT_EQ(SettingsState.UiState, State_Page);

  phone.device().CtlOk({"fault", "add", "registry.write", kKey + "\\SleepTimer"});
  StartAfter(0, 10);
  EXPECT_FALSE(Stored());
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(SettingsState.Leaving, 0);
  FormatSleepTimer();
  EXPECT_EQ(Item(), 0);
  EXPECT_EQ(ValueTexts.SleepTimerText.width, 0);
  EXPECT_EQ(phone.device().CtlOk({"received", "Pexo2"}).find(kAddSleepTimer), std::string::npos);
}

TEST_F(SleepTimerItem, ATapOnTheRunningTimerDeletesItTellsTheWatcherAndStays) {
  Watcher();
  phone.Set("SleepTimer", "binary", Hex64(LocalNow() + kHour + 5 * kMinute));
  Start();
  ASSERT_EQ(Item(), 1);
  ASSERT_GT(ValueTexts.SleepTimerText.width, 0);
  TapSleepRow();
  EXPECT_FALSE(Stored());
  EXPECT_TRUE(WatcherTold());
  EXPECT_EQ(Item(), 0);
  EXPECT_EQ(ValueTexts.SleepTimerText.width, 0);
  EXPECT_EQ(SettingsState.UiState, State_Page);
  EXPECT_EQ(SettingsState.Leaving, 0);
}

TEST_F(SleepTimerItem, AnEndThatHasPassedShowsNoTimer) {
  phone.Set("SleepTimer", "binary", Hex64(LocalNow() + 30 * kSecond));
  Start();
  EXPECT_EQ(Item(), 1);
  phone.device().CtlOk({"time", "advance", "31000"});
  FormatSleepTimer();
  EXPECT_EQ(Item(), 0);
  EXPECT_EQ(ValueTexts.SleepTimerText.width, 0);
}

}  // namespace
