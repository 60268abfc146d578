// Around the lock: the fade-in that takes it (the lock time recorded only when none is
// stored and not after a call that relocks, the watcher told), the screen-off that asks the
// watcher to blank or to suspend, and the ringing call read from the phone's state.
#include <gtest/gtest.h>

#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include <string>

#include "library/display.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/fade_in.h"
#include "lockscreen/screens/incoming_call.h"
#include "lockscreen/screens/screen_off.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/window/lock_state.h"
#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "platform/input/virtual_keys.h"
#include "platform/shell/full_screen.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

const std::string kConfig = "HKCU\\Software\\Dovra\\Kelo";
constexpr DWORD kHideSet = 0x2A;  // task bar, input-panel button and start icon hidden

class LockFadeInTest : public LockWindowTest {
 protected:
  void OtherWindowInFront() {
    dev.CtlOk({"stub-window", "Notepad", "Notes"});
    dev.CtlOk({"window", "front", "Notepad"});
    Pump();
  }
};

TEST_F(LockFadeInTest, TheFadeInBringsTheLockScreenUpRecordsTheLockAndTellsTheWatcher) {
  OtherWindowInFront();
  ASSERT_EQ(StoredLockTime(), "");
  FadeInStart(false);
  EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
  EXPECT_EQ(platform::FullScreenHiddenParts(LockState.LockWindow), kHideSet);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
  EXPECT_EQ(LockState.LockActive, 1);
  EXPECT_EQ(LockState.RelockAfterCall, 0);
  // The lock screen's timers run: a redraw is on its way.
  EXPECT_EQ(LockState.RedrawPending, 1);
  std::string first = StoredLockTime();
  EXPECT_NE(first, "");
  Pump();  // the post reached the phone before its stand-in is asked
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
  // A stored lock time stays: the PIN's grace time counts from the first lock.
  dev.CtlOk({"reg", "set", kConfig, "LastLockTime", "binary", "0100000000000000"});
  FadeInStart(false);
  EXPECT_EQ(StoredLockTime(), "binary 01 00 00 00 00 00 00 00");
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 2) << WatcherReceived();
}

TEST_F(LockFadeInTest, AfterACallThatRelocksTheLockTimeBeforeTheCallStillCounts) {
  // The lock before the call was undone by the unlock (no time stored); the relock after
  // the call must not start a new grace time.
  LockState.RelockAfterCall = 1;
  FadeInStart(false);
  EXPECT_EQ(StoredLockTime(), "");
  EXPECT_EQ(LockState.RelockAfterCall, 0);
  EXPECT_EQ(LockState.LockActive, 1);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
  // The next lock records its time again.
  FadeInStart(false);
  EXPECT_NE(StoredLockTime(), "");
}

TEST_F(LockFadeInTest, TheScreenOffAsksTheWatcherToBlankOrToSuspend) {
  struct Case {
    bool blankOnly;
    UINT asked;
    UINT notAsked;
  } cases[] = {
      {true, WM_OffDisplay, WM_SuspendRequest},
      {false, WM_SuspendRequest, WM_OffDisplay},
  };
  for (const Case& c : cases) {
    int asked = WatcherReceivedCount(c.asked), notAsked = WatcherReceivedCount(c.notAsked);
    SuspendDisplay(&LockState.LockDisplay);
    TurnOffLCD(c.blankOnly);
    Pump();
    EXPECT_EQ(WatcherReceivedCount(c.asked), asked + 1) << c.blankOnly << "\n" << WatcherReceived();
    EXPECT_EQ(WatcherReceivedCount(c.notAsked), notAsked) << c.blankOnly;
    // The last frame is drawn, then the timers stop; the keys stay with the lock screen.
    EXPECT_EQ(LockState.RedrawPending, 0) << c.blankOnly;
    EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0) << c.blankOnly;
  }
}

TEST_F(LockFadeInTest, ACallRingsWhenThePhonesStatusCarriesTheIncomingBit) {
  struct Case {
    const char* status;  // null: the value is missing
    bool ringing;
  } cases[] = {
      {nullptr, false},
      {"0x10000", true},
      {"0x14010", true},  // ringing while another call is on hold, radio bit set
      {"0x4000", false},  // a call on hold only
      {"0x10", false},
      {"0", false},
  };
  for (const Case& c : cases) {
    if (c.status)
      dev.CtlOk({"set-state", "System\\State\\Phone", "Status", "dword", c.status});
    else
      dev.Ctl({"reg", "delete", "HKLM\\System\\State\\Phone", "Status"});
    EXPECT_EQ(IsIncomingCall(), c.ringing) << (c.status ? c.status : "missing");
  }
}

TEST_F(LockFadeInTest, AKeyOnThePadScreensMeasuresItsLongPressFromTheKeyDown) {
  // A touch long ago left its tick; a key on the pads must not count as held since. A digit
  // key acts only when it is released.
  for (BYTE state : {Screen_PasswordPad, Screen_EmergencyDialer}) {
    LockState.ScreenState = state;
    Touch.PressTick = GetTickCount();
    platform::RunFor(5000);
    Deliver(WM_KEYDOWN, '5', 0, SenderKind::Platform);
    EXPECT_EQ(Touch.PressTick, GetTickCount()) << int{state};
  }
  // END on the pad acts at once as its backspace: measured from its own key-down it is short,
  // so it clears one digit, not all of them.
  LockState.ScreenState = Screen_PasswordPad;
  PinPad.EnteredPin[0] = '1';
  PinPad.EnteredPin[1] = '2';
  PinPad.PadKeyTable[2] = kPadKeyBack;
  Touch.PressTick = GetTickCount();
  platform::RunFor(5000);
  Deliver(WM_KEYDOWN, VK_F4, 0, SenderKind::Platform);
  EXPECT_EQ(PinPad.EnteredPin[0], '1');
  EXPECT_EQ(PinPad.EnteredPin[1], 0);
  ClearPinDigits();
  // Elsewhere a key leaves the touch's tick alone.
  LockState.ScreenState = Screen_Locked;
  uint32_t touched = Touch.PressTick;
  platform::RunFor(5000);
  Deliver(WM_KEYDOWN, VK_F4, 0, SenderKind::Platform);
  EXPECT_EQ(Touch.PressTick, touched);
}

}  // namespace
