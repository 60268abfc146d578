// The window's own rules: the keep-awake period from the power and backlight time-outs and
// the idle timer reset at each expiry, and the watcher's status messages applied to the
// status model.
#include <gtest/gtest.h>

#include "messages/message_numbers.h"
#include "settings/status/status_values.h"
#include "settings/window/keep_awake.h"
#include "settings/window/slide_in.h"
#include "library/scale_pixels.h"
#include "tests/settings/store_phone.h"

namespace {

TEST(KeepAwake, ThePeriodIsASecondBelowTheShortestTimeOutWithinItsBounds) {
  struct Case {
    DWORD timeouts[4];
    UINT period;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 998000},                       // none set: 999 s less one
      {{60, 120, 30, 0}, 29000},
      {{1, 0, 0, 0}, 1000},                         // a time-out of 1 s: at least a second, never 0
      {{2, 0, 0, 0}, 1000},
      {{0xFFFFFFFF, 0xFFFFFFFF, 5000, 4294968}, 998000},  // beyond 32 bits in milliseconds: capped
  };
  for (const Case& c : cases) EXPECT_EQ(KeepAwakePeriod(c.timeouts), c.period) << c.timeouts[0];
}

TEST(KeepAwake, EachExpiryResetsThePhonesIdleTimer) {
  settings_tests::StorePhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  OnKeepAwakeTimer();
  OnKeepAwakeTimer();
  const std::string requests = phone.CtlOk({"trace", "dump", "--kind", "power-request"});
  size_t first = requests.find("idle reset");
  ASSERT_NE(first, std::string::npos) << requests;
  EXPECT_NE(requests.find("idle reset", first + 1), std::string::npos) << requests;
}

TEST(StatusModel, TheWatchersMessagesSetTheirSlots) {
  struct Case {
    UINT msg;
    WPARAM wParam;
    int slot;
    BYTE icon;
  };
  const Case cases[] = {
      {WM_CHANGE_SN_BLUETOOTH, 1, kIconBluetooth, 4},       {WM_CHANGE_SN_BLUETOOTH, 2, kIconBluetooth, 0},
      {WM_CHANGE_SN_WIFI, 2, kIconWifi, 5},                 {WM_CHANGE_SN_WIFI, 1, kIconWifi, 0},
      {WM_CHANGE_HEADPHONE, 1, kIconHeadset, 6},            {WM_CHANGE_BT_HEADPHONE, 1, kIconHeadset, 8},
      {WM_CHANGE_BT_MSHEADPHONE, 0x10, kIconHeadset, 8},    {WM_CHANGE_BT_MSHEADPHONE, 0x14, kIconHeadset, 9},
      {WM_CHANGE_BT_MSHEADPHONE, 0, kIconHeadset, 0},       {WM_CHANGE_CONNECTIONSCOUNT, 3, kIconConnections, 7},
      {WM_CHANGE_CONNECTIONSCOUNT, 0, kIconConnections, 0},
  };
  for (const Case& c : cases) {
    SettingsStatus = SettingsStatusValues{};
    EXPECT_TRUE(ApplyStatusMessage(c.msg, c.wParam, 0));
    EXPECT_EQ(SettingsStatus.icons[c.slot], c.icon) << std::hex << c.msg << " " << c.wParam;
  }
  EXPECT_TRUE(ApplyStatusMessage(WM_UpdateBattery, 0x1234, 1));
  EXPECT_EQ(SettingsStatus.batteryPercent, 0x34);
  EXPECT_EQ(SettingsStatus.externalPower, 1);
  // Only an AC status of 1 is external power; an unknown one (255) is not.
  EXPECT_TRUE(ApplyStatusMessage(WM_UpdateBattery, 50, 255));
  EXPECT_EQ(SettingsStatus.externalPower, 0);
  EXPECT_FALSE(ApplyStatusMessage(WM_ThemeChosen, 0, 0));
}

TEST(SlideIn, TheFramesComeBackToTheStartAfterTheOvershoot) {
  SetPixelScaleShift(1);
  SlideInFrame frames[kSlideInFrameCount];
  SlideInFrames(800, frames);
  int32_t moved = 0;
  for (const SlideInFrame& f : frames) moved += f.move;
  // One screen up, then s(10) over and s(10) back.
  EXPECT_EQ(moved, -800);
  EXPECT_EQ(frames[0].opacity, 0);
  EXPECT_EQ(frames[7].opacity, 28);
  EXPECT_EQ(frames[8].move, -10);
  EXPECT_EQ(frames[15].opacity, 32);
}

}  // namespace
