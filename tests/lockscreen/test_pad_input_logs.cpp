// Nothing typed on the PIN pad or the emergency dialer reaches the log: neither a key's
// index on the grid nor a key's code, whether the key is touched or pressed, with DebugOn.
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/display.h"
#include "library/log_file.h"
#include "library/surface.h"
#include "library/surface_transforms.h"
#include "lockscreen/input/check_released_button.h"
#include "lockscreen/input/lock_input.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/release_touch.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/log_files.h"

namespace {

using testing_support::LogLineTexts;

TEST(PadInputLogs, NoKeyOfEitherPadIsLogged) {
  lock_screen_phone::LockScreenPhone phone("wvga", 0);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "01"});
  ReadSettings();
  ASSERT_TRUE(CreateFilledSurface(&Panels.PinKeyPicture, &LockState.LockDisplay, 60, 40, 0, 0, 0));
  ScreenLayout.PadBottomRowY = 700;
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  for (BYTE state : {Screen_PasswordPad, Screen_EmergencyDialer}) {
    LockState.ScreenState = state;
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 3; ++col) {
        Touch.TouchX = 150 + col * 60 + 30;
        Touch.TouchY = 580 + row * 40 + 20;
        PressTouch();
        ReleaseTouch();
      }
    for (UINT key = 0x30; key <= 0x39; ++key) CheckReleasedButton(key);
    for (UINT key = 0x60; key <= 0x69; ++key) CheckReleasedButton(key);
    for (UINT key : {0x03u, 0x08u, 0x0Cu, 0x77u, 0x78u}) CheckReleasedButton(key);
  }
  CloseLogFile(&ProgramLog);
  LockState.ScreenState = Screen_Locked;
  ReleaseSurface(&Panels.PinKeyPicture, true);
  Panels.PinKeyPicture = Surface{};
  LockSettings.DebugOn = 0;

  int released = 0;
  for (std::string line : LogLineTexts(phone.InstallPath("kelo.log"))) {
    if (line.rfind("CheckReleasedButton", 0) == 0) {
      ++released;
      EXPECT_TRUE(line == "CheckReleasedButton S=7" || line == "CheckReleasedButton S=8") << line;
    }
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(line.find("key"), std::string::npos) << line;
    EXPECT_EQ(line.find("index"), std::string::npos) << line;
    EXPECT_EQ(line.find("pad"), std::string::npos) << line;
  }
  EXPECT_EQ(released, 2 * 25);  // the log was written: every release left its line without the key
}

TEST(PadInputLogs, DigitKeysAreNotLoggedOnAnyScreen) {
  // Digits typed on the lock screen before the pad opens may be the PIN: neither their
  // key-down nor their release is logged with its code; other keys still are.
  lock_screen_phone::LockScreenPhone phone("wvga", 0);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.device().CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "01"});
  ReadSettings();
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  for (BYTE state : {Screen_Locked, Screen_RingVolume, Screen_IncomingCall}) {
    LockState.ScreenState = state;
    for (UINT key = 0x30; key <= 0x39; ++key) {
      HandleLockKeyDown(key, 0);
      if (state != Screen_Locked) CheckReleasedButton(key);
    }
    for (UINT key = 0x60; key <= 0x69; ++key) HandleLockKeyDown(key, 0);
  }
  HandleLockKeyDown(0x26, 0);  // VK_UP, not a digit
  CloseLogFile(&ProgramLog);
  LockState.ScreenState = Screen_Locked;
  LockSettings.DebugOn = 0;

  int keyDowns = 0;
  for (const std::string& line : LogLineTexts(phone.InstallPath("kelo.log"))) {
    if (line.rfind("WM_KEYDOWN", 0) == 0) {
      ++keyDowns;
      EXPECT_EQ(line, "WM_KEYDOWN 26(0)");
    }
    EXPECT_EQ(line.find("key="), std::string::npos) << line;
  }
  EXPECT_EQ(keyDowns, 1);  // the log was written, with the one key that is not a digit
}

}  // namespace
