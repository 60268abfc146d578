// The settings program's status bar on the phone: each state value set with `set-state`
// before the program starts shows in its part of the strip (a table of icons), and the
// battery follows the watcher's WM_UpdateBattery, its charging picture only for an AC status
// of 1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"

namespace {

using testing_support::Eventually;
using testing_support::RgbImage;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
constexpr int kUnit = 2;  // wvga
constexpr int kWidth = 480;

struct Region {
  int x1, y1, x2, y2;
};
// The strip's parts on a 480-pixel-wide screen: the signal bars, the operator line and the
// data icon at the left; the icons from the battery leftwards; the battery's fill and
// charging picture inside its frame.
constexpr Region kLeft{0, 0, 200, 16 * kUnit};
constexpr Region kRightIcons{300, 0, kWidth - 21 * kUnit, 16 * kUnit};
constexpr Region kBattery{kWidth - 19 * kUnit, 4 * kUnit, kWidth - 3 * kUnit, 12 * kUnit};

int DifferentPixels(const RgbImage& a, const RgbImage& b, const Region& r) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = r.y1; y < r.y2; ++y)
    for (int x = r.x1; x < r.x2; ++x)
      for (int c = 0; c < 3; ++c)
        if (a.At(x, y)[c] != b.At(x, y)[c]) {
          ++n;
          break;
        }
  return n;
}

class SettingsStatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    watcher_stand_in::StartWatcherStandIn(phone);
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "00"});
  }
  void Start() {
    phone.CtlOk({"run", kSettings});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
    // The slide-in's sixteen frames, then frames of the tick.
    ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 20; }));
  }
  void Stop() {
    phone.CtlOk({"window", "close", "KeloSettings"});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
  }
  RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  // The watcher's WM_UpdateBattery to the settings program.
  void WatcherSendsBattery(int percent, int acStatus) {
    char how[16], l[16];
    std::snprintf(how, sizeof how, "0x%X", 3u | (static_cast<unsigned>(percent) << 8));
    std::snprintf(l, sizeof l, "0x%X", static_cast<unsigned>(acStatus));
    phone.CtlOk({"post", "WatcherPeer", "0x800B", l, "0"});         // the lParam to give
    phone.CtlOk({"post", "WatcherPeer", "0x800A", "0x8003", how});  // hand on to "KeloSettings"
  }
  testing_support::DeviceProcess phone{"wvga"};
};

TEST_F(SettingsStatusBar, EachStateValueShowsInItsPartOfTheStrip) {
  struct Row {
    const char* what;
    std::vector<std::vector<std::string>> set;  // set-state arguments, applied before the start
    Region shows;                               // the part that changes
    Region stays;                               // a part that keeps the baseline
  } rows[] = {
      {"bluetooth", {{"bluetooth", "on"}}, kRightIcons, kLeft},
      {"wifi", {{"wifi", "on"}}, kRightIcons, kLeft},
      {"wired headset", {{"headset", "on"}}, kRightIcons, kLeft},
      {"stereo headset", {{"bt-stereo", "on"}}, kRightIcons, kLeft},
      {"hands-free headset", {{"bt-handsfree", "on"}}, kRightIcons, kLeft},
      {"sound profile", {{"ringer-mode", "vibrate"}}, kRightIcons, kLeft},
      {"signal", {{"signal", "100"}}, kLeft, kRightIcons},
      {"connections", {{"connections", "2"}}, kLeft, kRightIcons},
      {"data technology", {{"data-tech", "3"}}, kLeft, kRightIcons},
      {"no service", {{"operator", "none"}}, kLeft, kRightIcons},
      {"flight mode", {{"radio-off", "on"}}, kLeft, kRightIcons},
  };
  phone.CtlOk({"set-state", "operator", "KeloNet"});
  phone.CtlOk({"set-state", "signal", "0"});
  Start();
  const RgbImage baseline = Shot("baseline");
  ASSERT_GT(baseline.width, 0);
  Stop();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (const auto& args : r.set) {
      std::vector<std::string> command{"set-state"};
      command.insert(command.end(), args.begin(), args.end());
      phone.CtlOk(command);
    }
    Start();
    const RgbImage shot = Shot(std::string(r.what));
    EXPECT_GT(DifferentPixels(shot, baseline, r.shows), 20) << "not shown";
    EXPECT_EQ(DifferentPixels(shot, baseline, r.stays), 0) << "shown elsewhere";
    Stop();
    // Back to the baseline's state for the next row.
    phone.CtlOk({"set-state", "bluetooth", "off"});
    phone.CtlOk({"set-state", "wifi", "off"});
    phone.CtlOk({"set-state", "headset", "off"});
    phone.CtlOk({"set-state", "bt-stereo", "off"});
    phone.CtlOk({"set-state", "bt-handsfree", "off"});
    phone.CtlOk({"set-state", "ringer-mode", "sound"});
    phone.CtlOk({"set-state", "signal", "0"});
    phone.CtlOk({"set-state", "connections", "0"});
    phone.CtlOk({"set-state", "data-tech", "0"});
    phone.CtlOk({"set-state", "operator", "KeloNet"});
    phone.CtlOk({"set-state", "radio-off", "off"});
  }
}

TEST_F(SettingsStatusBar, TheBatteryFollowsTheWatcherAndChargesOnlyOnACStatusOne) {
  Start();
  // Before the watcher's answer the battery shows empty.
  const RgbImage empty = Shot("empty");
  WatcherSendsBattery(80, 0);
  ASSERT_TRUE(Eventually([&] { return DifferentPixels(Shot("on-battery"), empty, kBattery) > 20; }));
  const RgbImage onBattery = Shot("on-battery");
  // An unknown AC status (255) is not external power: no charging picture.
  WatcherSendsBattery(80, 255);
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Shot("unknown"), onBattery, kBattery) == 0; }));
  WatcherSendsBattery(80, 1);
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Shot("charging"), onBattery, kBattery) > 0; }));
  // 0 % on battery draws no fill.
  WatcherSendsBattery(0, 0);
  EXPECT_TRUE(Eventually([&] { return DifferentPixels(Shot("none"), empty, kBattery) == 0; }));
}

}  // namespace
