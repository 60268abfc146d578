// Returning to the lock screen from every screen over it: All2Normal on each screen state,
// the power-off screen's and the volume control's ways back with and without the lock held,
// and the lock screen after the panels close.
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/screens/volume_to_normal.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

class ReturnToNormalTest : public LockWindowTest {
 protected:
  void SetUp() override {
    LockWindowTest::SetUp();
    LockSettings.OffLCD = 30;
    LockSettings.ACOffLCD = 60;
    LockState.SliderAction = Action_Unlock;
    LockState.NotificationPanelShown = 0;
    Kept.PreviousForeground = nullptr;
    LockState.StateBeforePowerOff = Screen_Locked;
    LockState.DialerState = Dialer_Ended;
    LockState.CallPlaced = 0;
  }
  // The lock window in front with its display running, as over the lock screen. The
  // phone's own activation and focus messages are ignored (as while starting), so that the
  // lock is held exactly as the test sets it.
  void LockScreenInFront() {
    LockState.StartingUp = 1;
    ShowWindow(LockState.LockWindow, SW_SHOW);
    SetForegroundWindow(LockState.LockWindow);
    Pump();
    LockState.StartingUp = 0;
    ResumeDisplay(&LockState.LockDisplay);
    KillAllTimer(0);
  }
  // Another program's window, which was in front before Kelo's screen came over it.
  HWND OtherProgram() {
    dev.CtlOk({"stub-window", "Notepad", "Notes"});
    return FindWindowW(u"Notepad", nullptr);
  }
  bool Runs(UINT_PTR id) { return platform::TimerRuns(LockState.LockWindow, id); }
};

TEST_F(ReturnToNormalTest, AllToNormalLeavesTheLockScreenFromEveryScreen) {
  // Each screen state with what All2Normal leaves: the screen shown afterwards, whether the
  // action of the slider and the panel were reset, and what the watcher was told.
  struct Case {
    BYTE state;
    BYTE after;
    bool resetsAction;  // the slider's action back to the unlock
    bool clearsPanel;   // the notification panel's flag cleared
    UINT toWatcher;     // 0: nothing posted
  } cases[] = {
      {Screen_Locked, Screen_Locked, false, false, 0},
      {Screen_IncomingCall, Screen_IncomingCall, false, false, 0},
      {Screen_OutgoingCall, Screen_OutgoingCall, false, false, 0},
      {Screen_RingVolume, Screen_Locked, false, false, WM_VolumeControl},
      {Screen_InCallVolume, Screen_Locked, false, false, WM_VolumeControl},
      {Screen_PasswordPad, Screen_PasswordPad, false, false, 0},
      {Screen_EmergencyDialer, Screen_EmergencyDialer, false, false, 0},
      {Screen_BusySmsLocked, Screen_Locked, false, true, 0},
      {Screen_BusySmsDesktop, Screen_Locked, false, true, 0},
      {Screen_Reminder, Screen_Locked, true, true, 0},
      {Screen_Message, Screen_Locked, true, true, 0},
      {Screen_PowerOff, Screen_Locked, true, false, WM_ShutDown},
      {Screen_MissedCalls, Screen_Locked, true, true, 0},
      {Screen_Tasks, Screen_Locked, true, true, 0},
  };
  LockState.LockActive = 1;  // the lock screen stays in front whatever closes
  LockScreenInFront();
  for (const Case& c : cases) {
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});  // a fresh record of what the watcher hears
    LockState.ScreenState = c.state;
    LockState.StateBeforePowerOff = Screen_Locked;
    LockState.SliderAction = Action_Reminders;
    LockState.NotificationPanelShown = c.state == Screen_Locked || c.state == Screen_PasswordPad ? 0 : 1;
    BYTE panelBefore = LockState.NotificationPanelShown;
    for (UINT_PTR id : {kTimerBusySmsEnd, kTimerReminderPopup, kTimerReminderClose, kTimerMessagePopup})
      SetTimer(LockState.LockWindow, id, 60000, nullptr);
    All2Normal();
    Pump();
    EXPECT_EQ(LockState.ScreenState, c.after) << int(c.state);
    EXPECT_EQ(LockState.SliderAction, c.resetsAction ? Action_Unlock : Action_Reminders) << int(c.state);
    EXPECT_EQ(LockState.NotificationPanelShown, c.clearsPanel ? 0 : panelBefore) << int(c.state);
    if (c.state == Screen_BusySmsLocked || c.state == Screen_BusySmsDesktop) {
      EXPECT_FALSE(Runs(kTimerBusySmsEnd)) << int(c.state);
    }
    if (c.state == Screen_Reminder) {
      EXPECT_FALSE(Runs(kTimerReminderPopup));
      EXPECT_FALSE(Runs(kTimerReminderClose));
    }
    if (c.state == Screen_Message) {
      EXPECT_FALSE(Runs(kTimerMessagePopup));
    }
    std::string heard = WatcherReceived();
    if (c.toWatcher == WM_VolumeControl) {
      EXPECT_NE(heard.find("post 0x8038 0x0 0x0"), std::string::npos) << int(c.state) << heard;
    } else if (c.toWatcher == WM_ShutDown) {
      EXPECT_NE(heard.find("post 0x805F 0x1 0x0"), std::string::npos) << int(c.state) << heard;
    } else {
      EXPECT_EQ(heard, "") << int(c.state);
    }
    // The lock is held throughout: the lock window stays in front.
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow)) << int(c.state);
    EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow) << int(c.state);
  }
}

TEST_F(ReturnToNormalTest, ThePowerOffScreenGivesBackWhatWasInFront) {
  struct Case {
    const char* what;
    BYTE lockActive;
    bool overOtherProgram;
    bool lockWindowStays;
  } cases[] = {
      {"over the lock screen", 0, false, true},
      {"over another program", 0, true, false},
      // The lock is held: Cancel on the power-off screen uncovers nothing.
      {"over another program while locked", 1, true, true},
  };
  for (const Case& c : cases) {
    LockState.LockActive = c.lockActive;
    HWND other = OtherProgram();
    ASSERT_NE(other, nullptr);
    LockScreenInFront();
    LockState.ScreenState = Screen_PowerOff;
    LockState.StateBeforePowerOff = Screen_Locked;
    Kept.PreviousForeground = c.overOtherProgram ? other : LockState.LockWindow;
    SetTimer(LockState.LockWindow, kTimerPowerOffClose, 20000, nullptr);
    Slider.DragSumDx = -40.0;
    Slider.DragSumDt = 120;
    ShutDown2Normal(1);
    Pump();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked) << c.what;
    EXPECT_EQ(Kept.PreviousForeground, nullptr) << c.what;
    EXPECT_FALSE(Runs(kTimerPowerOffClose)) << c.what;
    // A fling begun on the power-off slider does not run on over the screen that returns.
    EXPECT_EQ(Slider.DragSumDx, 0.0) << c.what;
    EXPECT_EQ(Slider.DragSumDt, 0u) << c.what;
    EXPECT_EQ(WatcherReceivedCount(WM_ShutDown), 1) << c.what;
    if (c.lockWindowStays) {
      EXPECT_TRUE(IsWindowVisible(LockState.LockWindow)) << c.what;
      EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow) << c.what;
      EXPECT_TRUE(Runs(kTimerOffLcd)) << c.what;  // the screen-off countdown starts again
      EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0) << c.what;
    } else {
      EXPECT_FALSE(IsWindowVisible(LockState.LockWindow)) << c.what;
      EXPECT_EQ(GetForegroundWindow(), other) << c.what;
      EXPECT_FALSE(Runs(kTimerOffLcd)) << c.what;
      EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1) << c.what;
    }
    dev.CtlOk({"window", "close", "Notepad"});
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  }
}

TEST_F(ReturnToNormalTest, ThePowerOffScreenReturnsToTheScreenItCameOver) {
  LockState.LockActive = 1;
  LockScreenInFront();
  LockState.ScreenState = Screen_PowerOff;
  LockState.StateBeforePowerOff = Screen_PasswordPad;
  Kept.PreviousForeground = LockState.LockWindow;
  ShutDown2Normal(1);
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  // On another screen it does nothing.
  ShutDown2Normal(1);
  EXPECT_EQ(LockState.ScreenState, Screen_PasswordPad);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_ShutDown), 1);
}

TEST_F(ReturnToNormalTest, TheVolumeControlLeavesWithTheLockWindowOnlyWhenUnlocked) {
  for (BYTE state : {Screen_RingVolume, Screen_InCallVolume}) {
    // Unlocked: the program in front before comes back and the lock window goes.
    LockState.LockActive = 0;
    HWND other = OtherProgram();
    // The volume control left from the lock screen in front, with `other` in front before it.
    auto leave = [&] {
      LockScreenInFront();
      LockState.ScreenState = state;
      Kept.PreviousForeground = other;
      VolumeControl2Normal();
      Pump();
    };
    leave();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked);
    EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
    EXPECT_EQ(GetForegroundWindow(), other);
    EXPECT_EQ(Kept.PreviousForeground, nullptr);
    EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);

    // Locked: the lock screen comes back in front with its timers; nothing else comes forward.
    LockState.LockActive = 1;
    leave();
    EXPECT_EQ(LockState.ScreenState, Screen_Locked);
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
    EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
    EXPECT_EQ(Kept.PreviousForeground, nullptr);
    EXPECT_TRUE(Runs(kTimerClock));
    EXPECT_TRUE(Runs(kTimerOffLcd));
    EXPECT_EQ(WatcherReceivedCount(WM_VolumeControl), 2) << WatcherReceived();
    dev.CtlOk({"window", "close", "Notepad"});
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  }
}

}  // namespace
