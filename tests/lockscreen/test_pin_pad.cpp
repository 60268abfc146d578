// The PIN pad on an in-process phone with a stand-in watcher: the slide opens the pad when
// the PIN is due, digits fill the boxes and the fourth one checks the stored PIN, a wrong PIN
// clears the boxes and leaves the pad up, backspace and Cancel, the phone's TALK and END keys,
// and the screen-off that slides the pad out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_call_key.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_off.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/lockscreen/lock_screen_phone.h"
#include "tests/support/stored_pins.h"

namespace {

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class PinPadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    dev().CtlOk({"stub-window", "Pexo2", "Pexo2"});
    dev().CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
    dev().CtlOk({"reg", "set", kKey, "SavedPassword", "binary", stored_pins::Hex(stored_pins::HashOf("2580"))});
    // Locked long ago: the PIN is due.
    dev().CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});
    ReadSettings();
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    LockState.LockActive = 1;
    LockState.PinAccepted = 0;
    ShowWindow(LockState.LockWindow, SW_SHOW);
    ResumeDisplay(&LockState.LockDisplay);
  }
  void TearDown() override {
    if (IsPadScreen(LockState.ScreenState)) UnloadPasswordPad();
    LockState.ScreenState = Screen_Locked;
    LockSettings.PasswordLock = 0;
  }
  testing_support::TestDevice& dev() { return phone.device(); }
  bool WatcherHeardUnlock() {
    return dev().CtlOk({"received", "Pexo2"}).find("post 0x8018 0x0 0x0 from kelo.exe") != std::string::npos;
  }
  std::string Entered() { return std::string(PinPad.EnteredPin, strnlen(PinPad.EnteredPin, kPinSlots)); }
  void Type(const char* digits) {
    for (const char* d = digits; *d; ++d) PressPadKey(static_cast<BYTE>(*d - '0'));
  }

  lock_screen_phone::LockScreenPhone phone{"wvga", 0};
};

TEST_F(PinPadTest, TheSlideOpensThePadWhenThePinIsDue) {
  RequestUnlock(0);
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  EXPECT_FALSE(WatcherHeardUnlock());
  EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(LockState.LockActive, 1);
  EXPECT_GT(Panels.PinKeyPicture.width, 0);  // the pad's pictures are loaded
  EXPECT_GT(PinPad.PinBox.width, 0);
  EXPECT_EQ(Entered(), "");
}

TEST_F(PinPadTest, TheRightPinUnlocksAndFreesThePad) {
  RequestUnlock(0);
  Type("258");
  EXPECT_EQ(Entered(), "258");
  EXPECT_FALSE(WatcherHeardUnlock());
  Type("0");
  EXPECT_TRUE(WatcherHeardUnlock());
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Panels.PinKeyPicture.width, 0);
  EXPECT_EQ(Entered(), "");  // the digits do not outlive the pad
}

TEST_F(PinPadTest, AWrongPinClearsTheBoxesAndTheRightOneStillWorks) {
  RequestUnlock(0);
  Type("2581");
  EXPECT_FALSE(WatcherHeardUnlock());
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  EXPECT_EQ(Entered(), "");
  EXPECT_EQ(PinPad.WrongPinShown, 1);
  EXPECT_EQ(PinPad.PadKeyTable[2], kPadKeyCancel);  // no digit: the corner key is Cancel again
  Type("2580");
  EXPECT_TRUE(WatcherHeardUnlock());
}

TEST_F(PinPadTest, ALegacyFourDigitPinWorks) {
  dev().CtlOk({"reg", "set", kKey, "SavedPassword", "binary", "31323334"});
  RequestUnlock(0);
  Type("1234");
  EXPECT_TRUE(WatcherHeardUnlock());
}

TEST_F(PinPadTest, BackspaceRemovesOneDigitAHeldOneAllAndWithoutDigitsCancelCloses) {
  RequestUnlock(0);
  Type("25");
  ASSERT_EQ(PinPad.PadKeyTable[2], kPadKeyBack);
  Touch.PressTick = GetTickCount();
  PressPadKey(kPadKeyBack);
  EXPECT_EQ(Entered(), "2");
  Type("58");
  Touch.PressTick = GetTickCount() - 201;  // held past the long press
  PressPadKey(kPadKeyBack);
  EXPECT_EQ(Entered(), "");
  ASSERT_EQ(PinPad.PadKeyTable[2], kPadKeyCancel);
  PressPadKey(kPadKeyCancel);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Panels.PinKeyPicture.width, 0);
  EXPECT_FALSE(WatcherHeardUnlock());
  EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(Slider.KnobX, Slider.SliderRest);
}

TEST_F(PinPadTest, TalkOpensTheDialerAndEndPressesTheCornerKey) {
  RequestUnlock(0);
  Type("2");
  Touch.PressTick = GetTickCount();
  HandlePadCallKey(VK_F4);  // backspace while a digit is there
  EXPECT_EQ(Entered(), "");
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  HandlePadCallKey(VK_F3);
  EXPECT_EQ(LockState.ScreenState, Screen_EmergencyDialer);
  HandlePadCallKey(VK_F4);  // no call: back to the pad
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  HandlePadCallKey(VK_F4);  // no digit: Cancel
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_FALSE(WatcherHeardUnlock());
}

TEST_F(PinPadTest, TheScreenOffSlidesThePadOutAndEndsADialRequestStillPending) {
  RequestUnlock(0);
  Type("25");
  TurnOffLCD(true);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Entered(), "");
  EXPECT_EQ(Panels.PinKeyPicture.width, 0);
  EXPECT_NE(dev().CtlOk({"received", "Pexo2"}).find("post 0x8002 0x0 0x0"), std::string::npos);  // WM_OffDisplay
  // On the dialer with a request sent and not yet answered: it is hung up as the dialer goes.
  RequestUnlock(0);
  PressPadKey(kPadKeyStar);
  for (BYTE digit : {1, 1, 2}) PressDialerKey(digit);
  DialEmergencyNumber();
  ASSERT_EQ(LockState.CallPlaced, 1);
  TurnOffLCD(false);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  const std::string received = dev().CtlOk({"received", "Pexo2"});
  EXPECT_NE(received.find("post 0x805C 0x1 0x0"), std::string::npos) << received;
  EXPECT_NE(received.find("post 0x805B 0x0 0x0"), std::string::npos) << received;
  EXPECT_NE(received.find("post 0x8007 0x0 0x0"), std::string::npos) << received;  // WM_SuspendRequest
}

}  // namespace
