// The sleep timer set by taps in the settings program of a booted phone, with the phone's
// clock moved by hand: 10 minutes turned on the minute wheel and started, the settings
// program ends and the watcher arms its notification for that end; set again and deleted by
// a tap on its row, the watcher drops the notification, and past the end the music plays on
// and the phone stays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/settings_on_a_phone.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"
#include "tests/support/stored_pins.h"
#include "tests/support/text_count.h"

namespace {

using settings_on_a_phone::kKey;
using settings_on_a_phone::kWidth;
using settings_on_a_phone::s;
using testing_support::Count;
using testing_support::Eventually;

constexpr int kFenuPage = 7;
constexpr int kSleepItem = 5;  // under five one-row items
constexpr int64_t kMinute = 600000000LL;
const char* kArmed = "queued \\\\.\\Notifications\\NamedEvents\\Pexo2Notify";

class SleepTimerByTaps : public settings_on_a_phone::SettingsOnAPhone {
 protected:
  void SetUp() override {
    SettingsOnAPhone::SetUp();
    if (HasFatalFailure()) return;
    phone.CtlOk({"music", "play", "Night Song"});
  }
  int SleepRowTop() const { return s(45) + kSleepItem * rowHeight; }
  // The Fenu page's sleep row: the timer screen opens when no timer runs.
  void OpenTimerScreen() {
    TapMenuRow(kFenuPage);
    TapPageRow(SleepRowTop());
    ASSERT_TRUE(SettingsLogShows("Timer loading gfx")) << SettingsLog();
    Settle();
  }

  // The height of a wheel's row, from the screen: the tops of the hour wheel's digits 0 (on
  // the selection line) and 1 (under it), the first rows where the digits' column is darker
  // than the wheel left of it.
  int WheelRowHeight() {
    const std::string file = phone.root() + "/timer.png";
    phone.CtlOk({"screenshot", file});
    testing_support::RgbImage shot;
    if (!testing_support::ReadPng(file, &shot)) return 0;
    auto sum = [&](int x, int y) { const uint8_t* p = shot.At(x, y); return p[0] + p[1] + p[2]; };
    std::vector<int> starts;
    bool inDigit = false;
    for (int y = s(40); y < shot.height / 2 + s(60); ++y) {
      int darkest = 3 * 255;
      for (int x = s(44); x < s(62); ++x) darkest = std::min(darkest, sum(x, y));
      const bool ink = darkest < sum(s(30), y) - 150;
      if (ink && !inDigit) starts.push_back(y);
      inDigit = ink;
    }
    // The digits 0 (on the selection line) and 1 under it.
    return starts.size() >= 2 ? starts[1] - starts[0] : 0;
  }
  // The minute wheel turned up by `rows` rows under the finger, which rests before it lifts.
  void TurnMinuteWheel(int rows, int rowHeight) {
    Settle();
    const int x = kWidth * 3 / 4, from = s(40) + 3 * rowHeight + rowHeight / 2, to = from - rows * rowHeight;
    phone.CtlOk({"press", std::to_string(x), std::to_string(from)});
    for (int step = 1; step <= 4; ++step)
      phone.CtlOk({"move", std::to_string(x), std::to_string(from - step * (from - to) / 4)});
    phone.Ctl({"wait-frames", "4", "2000"});  // each move drawn: all taken before the rest
    phone.CtlOk({"time", "advance", "300"});
    phone.CtlOk({"move", std::to_string(x), std::to_string(to)});
    phone.CtlOk({"release", std::to_string(x), std::to_string(to)});
    phone.Ctl({"wait-frames", "30", "3000"});  // the wheel snaps to its row
  }
  void TapStart() {
    testing_support::RgbImage button;
    ASSERT_TRUE(testing_support::ReadPng(Gfx("buttonLG.png"), &button));
    Tap(kWidth / 2, settings_on_a_phone::kHeight - s(40) - s(8) - button.height / 2);
  }
  // Ten minutes set and started: the settings program ends.
  void SetTenMinutes() {
    OpenSettings();
    OpenTimerScreen();
    const int rowHeight = WheelRowHeight();
    ASSERT_GT(rowHeight, s(10));
    TurnMinuteWheel(3, rowHeight);
    TurnMinuteWheel(3, rowHeight);
    TurnMinuteWheel(3, rowHeight);
    TurnMinuteWheel(1, rowHeight);
    TapStart();
    phone.CtlOk({"wait-window", "KeloSettings", "10000", "--gone"});
  }
  int64_t StoredEnd() {
    const std::vector<BYTE> bytes = stored_pins::FromRegAnswer(phone.CtlOk({"reg", "get", kKey, "SleepTimer"}));
    uint64_t value = 0;
    for (size_t i = 0; i < bytes.size() && i < 8; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return static_cast<int64_t>(value);
  }
  bool Traced(const std::string& what, int n = 1) {
    return Eventually([&] { return Count(phone.CtlOk({"trace", "dump", "--kind", "usernotify"}), what) >= n; });
  }
  std::string Queue() { return phone.CtlOk({"usernotify", "list"}); }
  bool FenuRuns() { return phone.CtlOk({"proc", "list"}).find("fenu.exe") != std::string::npos; }
};

TEST_F(SleepTimerByTaps, TenMinutesReachTheWatcherAndADeleteCancelsThem) {
  // The local time of the end as the settings program stores it: now + 10 minutes.
  SetTenMinutes();
  ASSERT_TRUE(phone.Ctl({"reg", "get", kKey, "SleepTimer"}).ok) << SettingsLog();
  ASSERT_TRUE(Traced("add")) << phone.CtlOk({"trace", "dump", "--kind", "usernotify"});
  EXPECT_EQ(Count(Queue(), kArmed), 1) << Queue();
  EXPECT_NE(Queue().find("2026-12-24T18:40"), std::string::npos) << Queue();

  // Deleted by a tap on its row: the settings program stays, the watcher drops the wake-up.
  OpenSettings();
  TapMenuRow(kFenuPage);
  TapPageRow(SleepRowTop());
  EXPECT_FALSE(phone.Ctl({"reg", "get", kKey, "SleepTimer"}).ok);
  EXPECT_TRUE(SettingsLogShows("WM_ADD_SLEEPTIMER")) << SettingsLog();
  ASSERT_TRUE(Traced("clear")) << phone.CtlOk({"trace", "dump", "--kind", "usernotify"});
  EXPECT_TRUE(Eventually([&] { return Queue().find(kArmed) == std::string::npos; })) << Queue();
  EXPECT_TRUE(phone.Ctl({"wait-window", "KeloSettings", "200", "--foreground"}).ok);

  // Past the old end nothing pauses the music or sends the phone to sleep.
  phone.CtlOk({"time", "advance", std::to_string(11 * 60 * 1000)});
  usleep(500000);
  phone.CtlOk({"time", "advance", "3000"});
  usleep(500000);
  EXPECT_TRUE(FenuRuns());
  EXPECT_EQ(phone.CtlOk({"trace", "dump", "--kind", "music"}).find("pause"), std::string::npos);
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u) << phone.CtlOk({"power"});
}

}  // namespace
