// The lock window's keys and touches: what a key press marks on each screen, that every
// key release ends the key slide, arrow keys and touch points turned to the layout, and
// the touch releases routed by the screen shown.
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/input/virtual_keys.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

// Sends key and touch messages to the lock window and checks what they leave behind: the held and
// mute flags in Touch, the knob state in Slider, and the timers running on the window. The tests
// share the global LockState, LockSettings, Touch, Slider and ScreenLayout, so SetUp gives them a
// known start and the table-driven tests set what a row depends on before its message. Most input
// goes straight through Deliver; the input-method test sends its key through the device and needs
// the window in front first.
class LockKeysTest : public LockWindowTest {
 protected:
  void SetUp() override {
    LockWindowTest::SetUp();
    LockSettings.DpadOn = 1;
    LockSettings.Slide2Answer = 0;
    LockSettings.Slide2End = 0;
    LockSettings.QxAAnsKey = 0;
    LockSettings.QxAEndKey = 0;
    LockSettings.NoSoftKey = 0;
    LockSettings.OffLCD = 30;
    ClearHeld();
    Slider.SliderDone = 0;
    LockState.CallType = 0;
    // Equal angles mean no turn: arrows keep their direction and Point(10, 20) is stored as 10,
    // 20. The tests of a turned layout change InputAngle and leave DrawingAngle at 0.
    LockState.InputAngle = LockState.DrawingAngle = 0;
  }
  // Resets the press marks between table rows and steps. SliderDone, KnobX and running timers are
  // not touched, so a test that depends on them must set them itself.
  void ClearHeld() {
    Touch.AnswerHeld = Touch.IgnoreHeld = Touch.EndHeld = Touch.MutePending = 0;
    Slider.KnobGrabbed = Slider.KeySlide = 0;
  }
  // An lParam of 1 is a repeat count of one with the previous-state bit clear: a first press, not
  // an auto-repeat.
  void KeyDown(WPARAM key) { Deliver(WM_KEYDOWN, key, 1, SenderKind::Platform); }
  // Bits 31 and 30 mark a release of a key that was down, and the low word is the repeat count of
  // 1, as Windows sends it with WM_KEYUP.
  void KeyUp(WPARAM key) { Deliver(WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), SenderKind::Platform); }
  // Packs y into the high word and x into the low one, so Point(10, 20) is 0x0014000A. Keep x
  // within 0 to 65535, or its upper bits mix with y.
  static LPARAM Point(int x, int y) { return static_cast<LPARAM>((static_cast<uint32_t>(y) << 16) | static_cast<uint32_t>(x)); }
  bool Runs(UINT_PTR id, UINT* period = nullptr) { return platform::TimerRuns(LockState.LockWindow, id, period); }
};

TEST_F(LockKeysTest, TheCallerScreensKeysMarkTheirButtons) {
  struct Case {
    const char* what;
    BYTE state;
    BYTE callType;
    BYTE slide2Answer;  // 2: the call is answered by sliding
    BYTE ansKey, endKey;
    WPARAM key;
    // Expected Touch flags while the key is still down, since no release is sent. No row expects
    // more than one of them.
    BYTE answer, ignore, end, mute;
  } cases[] = {
      {"talk", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_F3, 1, 0, 0, 0},
      {"left soft key", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_F1, 1, 0, 0, 0},
      {"right soft key", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_F2, 0, 1, 0, 0},
      {"end", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_F4, 0, 1, 0, 0},
      {"end in call waiting", Screen_IncomingCall, kCallWaiting, 0, 0, 0, VK_F4, 0, 0, 1, 0},
      {"talk while sliding", Screen_IncomingCall, kCallIncomingLocked, 2, 0, 0, VK_F3, 0, 0, 0, 0},
      {"talk while sliding, allowed", Screen_IncomingCall, kCallIncomingLocked, 2, 1, 0, VK_F3, 1, 0, 0, 0},
      {"end while sliding", Screen_IncomingCall, kCallIncomingLocked, 2, 0, 0, VK_F4, 0, 0, 0, 0},
      {"end while sliding, allowed", Screen_IncomingCall, kCallIncomingLocked, 2, 0, 1, VK_F4, 0, 1, 0, 0},
      {"volume up", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_F6, 0, 0, 0, 1},
      {"volume down while sliding", Screen_IncomingCall, kCallIncomingLocked, 2, 0, 0, VK_F7, 0, 0, 0, 1},
      {"arrow up", Screen_IncomingCall, kCallIncomingLocked, 0, 0, 0, VK_UP, 0, 0, 0, 1},
      {"outgoing: end", Screen_OutgoingCall, kCallOutgoing, 0, 0, 0, VK_F4, 0, 0, 1, 0},
      {"outgoing: right soft key", Screen_OutgoingCall, kCallOutgoing, 0, 0, 0, VK_F2, 0, 0, 1, 0},
      {"outgoing: talk", Screen_OutgoingCall, kCallOutgoing, 0, 0, 0, VK_F3, 0, 0, 0, 0},
      {"lock screen: end", Screen_Locked, 0, 0, 0, 0, VK_F4, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Without this a mark could pass for the next row's: "talk" leaves AnswerHeld at 1, which is
    // just what "left soft key" expects.
    ClearHeld();
    LockState.ScreenState = c.state;
    LockState.CallType = c.callType;
    LockSettings.Slide2Answer = c.slide2Answer;
    LockSettings.QxAAnsKey = c.ansKey;
    LockSettings.QxAEndKey = c.endKey;
    KeyDown(c.key);
    EXPECT_EQ(Touch.AnswerHeld, c.answer) << c.what;
    EXPECT_EQ(Touch.IgnoreHeld, c.ignore) << c.what;
    EXPECT_EQ(Touch.EndHeld, c.end) << c.what;
    EXPECT_EQ(Touch.MutePending, c.mute) << c.what;
  }
  // Without the navigation keys the arrows do not mute.
  ClearHeld();
  LockSettings.DpadOn = 0;
  LockState.ScreenState = Screen_IncomingCall;
  KeyDown(VK_DOWN);
  EXPECT_EQ(Touch.MutePending, 0);
}

TEST_F(LockKeysTest, TheRightArrowDrivesTheKnobUntilAnyKeyIsReleased) {
  struct Case {
    const char* what;
    BYTE state;
    BYTE dpadOn;
    BYTE sliderDone;
    // Expected value of both knob flags, and whether the screen-off countdown must be running
    // after the press.
    BYTE slides;
  } cases[] = {
      {"lock screen", Screen_Locked, 1, 0, 1},
      {"reminder panel", Screen_Reminder, 1, 0, 1},
      {"task panel", Screen_Tasks, 1, 0, 1},
      {"without the navigation keys", Screen_Locked, 0, 0, 0},
      {"slider done", Screen_Locked, 1, 1, 0},
      {"PIN pad", Screen_PasswordPad, 1, 0, 0},
  };
  for (const Case& c : cases) {
    ClearHeld();
    LockState.ScreenState = c.state;
    LockSettings.DpadOn = c.dpadOn;
    Slider.SliderDone = c.sliderDone;
    // Leaves no countdown running, so a timer found after the press was started by that press and
    // not by the row before.
    SetOffLCD(0, 0);
    KeyDown(VK_RIGHT);
    EXPECT_EQ(Slider.KnobGrabbed, c.slides) << c.what;
    EXPECT_EQ(Slider.KeySlide, c.slides) << c.what;
    // The slide starts the screen-off countdown again.
    EXPECT_EQ(Runs(kTimerOffLcd), c.slides != 0) << c.what;
    // Releases a different key from the one pressed, to show that the slide ends on a key release
    // whichever key it is.
    KeyUp(VK_LEFT);
    EXPECT_EQ(Slider.KnobGrabbed, 0) << c.what;
    EXPECT_EQ(Slider.KeySlide, 0) << c.what;
  }
  // The one-way answer slider of the caller screen slides by key too.
  ClearHeld();
  Slider.SliderDone = 0;
  LockSettings.DpadOn = 1;
  LockSettings.Slide2Answer = 2;
  LockState.CallType = kCallIncomingLocked;
  LockState.ScreenState = Screen_IncomingCall;
  KeyDown(VK_RIGHT);
  EXPECT_EQ(Slider.KeySlide, 1);
  KeyUp(VK_RIGHT);
  EXPECT_EQ(Slider.KeySlide, 0);
  // Slide2Answer stays 2 and the call type is unchanged, so this setting alone makes the
  // difference.
  LockSettings.Slide2End = 1;  // the two-way slider does not
  KeyDown(VK_RIGHT);
  EXPECT_EQ(Slider.KeySlide, 0);
}

TEST_F(LockKeysTest, ArrowKeysAreTurnedToTheLayout) {
  // The layout stayed in portrait while the screen turned by 90 degrees: the arrow that
  // points right on the layout is the one the user sees as up.
  LockState.ScreenState = Screen_Locked;
  LockState.InputAngle = 4;    // 270
  LockState.DrawingAngle = 0;  // d = 90: left becomes up, up becomes right
  KeyDown(VK_UP);
  EXPECT_EQ(Slider.KeySlide, 1);
  KeyUp(VK_UP);
  ClearHeld();
  // The same turn makes right point down on the layout, so it must not move the knob.
  KeyDown(VK_RIGHT);
  EXPECT_EQ(Slider.KeySlide, 0);
}

TEST_F(LockKeysTest, AKeyTakenByTheInputMethodIsReadBack) {
  LockState.ScreenState = Screen_Locked;
  LockState.StartingUp = 1;
  ShowWindow(LockState.LockWindow, SW_SHOW);
  // Keyboard input goes to the foreground window, so the lock window must be there before the
  // device sends the key.
  SetForegroundWindow(LockState.LockWindow);
  Pump();
  LockState.StartingUp = 0;
  // Windows reports a key taken by the input method as VK_PROCESSKEY, so the slide starts only if
  // the arrow behind it is recovered. Only the press is sent, because a release would clear
  // KeySlide before the check.
  dev.CtlOk({"key", "right", "down", "--ime"});
  Pump();
  EXPECT_EQ(Slider.KeySlide, 1);
}

TEST_F(LockKeysTest, TheHomeKeyClosesTheVolumeControl) {
  LockState.ScreenState = Screen_RingVolume;
  KeyDown(VK_LWIN);
  // Neither expected period is 99, so a value that was never filled in cannot pass.
  UINT period = 99;
  ASSERT_TRUE(Runs(kTimerVolumeClose, &period));
  EXPECT_EQ(period, 0u);
  // Removed so that the next check finds a timer only if the volume key started one.
  KillTimer(LockState.LockWindow, kTimerVolumeClose);
  KeyDown(VK_F6);  // a volume step gives the control its 3 s again
  ASSERT_TRUE(Runs(kTimerVolumeClose, &period));
  EXPECT_EQ(period, 3000u);
  KillTimer(LockState.LockWindow, kTimerVolumeClose);
}

TEST_F(LockKeysTest, TouchPointsAreTurnedToTheLayout) {
  LockState.ScreenState = Screen_PasswordPad;  // a touch move there does nothing but store the point
  ScreenLayout.screenWidth = 480;
  ScreenLayout.screenHeight = 800;
  LockState.InputAngle = LockState.DrawingAngle = 0;
  Deliver(WM_MOUSEMOVE, 1, Point(10, 20), SenderKind::Platform);
  EXPECT_EQ(Touch.TouchX, 10);
  EXPECT_EQ(Touch.TouchY, 20);
  // With W = 480 the point 10, 20 becomes x = 480 - 1 - 20 = 459 and y = 10.
  LockState.InputAngle = 4;  // d = 90: (W - 1 - y, x)
  Deliver(WM_MOUSEMOVE, 1, Point(10, 20), SenderKind::Platform);
  EXPECT_EQ(Touch.TouchX, 459);
  EXPECT_EQ(Touch.TouchY, 10);
}

TEST_F(LockKeysTest, ATouchMoveOnThePadsLeavesTheKnob) {
  ScreenLayout.screenWidth = 480;
  ScreenLayout.screenHeight = 800;
  for (BYTE state : {Screen_PasswordPad, Screen_EmergencyDialer}) {
    LockState.ScreenState = state;
    // The knob is already held at 40, so a move to x = 300 that dragged it would show in KnobX.
    Slider.KnobGrabbed = 1;
    Slider.KnobX = 40;
    Deliver(WM_MOUSEMOVE, 1, Point(300, 790), SenderKind::Platform);
    EXPECT_EQ(Slider.KnobX, 40) << int(state);
    EXPECT_EQ(Slider.KnobGrabbed, 1) << int(state);
  }
}

TEST_F(LockKeysTest, ReleasingTheKnobLetsItGoAndStartsTheCountdownAgain) {
  struct Case {
    BYTE state;
    BYTE callType;
    BYTE slide2Answer;
    bool countdown;  // the release of the grabbed knob starts the screen-off countdown again
  } cases[] = {
      {Screen_Locked, 0, 0, true},
      {Screen_Message, 0, 0, true},
      {Screen_MissedCalls, 0, 0, true},
      {Screen_PowerOff, 0, 0, false},
      {Screen_IncomingCall, kCallIncomingLocked, 2, false},  // the caller's answer slider
  };
  for (const Case& c : cases) {
    LockState.ScreenState = c.state;
    LockState.CallType = c.callType;
    LockSettings.Slide2Answer = c.slide2Answer;
    Slider.KnobGrabbed = 1;
    // Stops the countdown first, so the check below sees only what this release started.
    SetOffLCD(0, 0);
    Deliver(WM_LBUTTONUP, 0, Point(10, 10), SenderKind::Platform);
    EXPECT_EQ(Slider.KnobGrabbed, 0) << int(c.state);
    EXPECT_EQ(Runs(kTimerOffLcd), c.countdown) << int(c.state);
    // Keeps this timer from running on into the next row. Killing one that was never set merely
    // fails, so every row can do it.
    KillTimer(LockState.LockWindow, kTimerPowerOffClose);
  }
}

}  // namespace
