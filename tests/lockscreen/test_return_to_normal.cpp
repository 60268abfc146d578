// Returning to the lock screen from every screen over it: All2Normal on each screen state,
// the power-off screen's and the volume control's ways back with and without the lock held,
// and the lock screen after the panels close.
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/screens/notification_panel_flag.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

class ReturnToNormalTest : public LockWindowTest {
 protected:
  void SetUp() override {
    LockWindowTest::SetUp();
    LockSettings.OffLCD = 30;
    LockSettings.ACOffLCD = 60;
    SliderAction = Action_Unlock;
    NotificationPanelShown = 0;
    PreviousForeground = nullptr;
    StateBeforePowerOff = Screen_Locked;
    DialerState = Dialer_Ended;
    CallPlaced = 0;
  }
  // The lock window in front with its display running, as over the lock screen. The
  // phone's own activation and focus messages are ignored (as while starting), so that the
  // lock is held exactly as the test sets it.
  void LockScreenInFront() {
    StartingUp = 1;
    ShowWindow(LockWindow, SW_SHOW);
    SetForegroundWindow(LockWindow);
    Pump();
    StartingUp = 0;
    ResumeDisplay(&LockDisplay);
    KillAllTimer(0);
  }
  // Another program's window, which was in front before Kelo's screen came over it.
  HWND OtherProgram() {
    dev.CtlOk({"stub-window", "Notepad", "Notes"});
    return FindWindowW(u"Notepad", nullptr);
  }
  bool Runs(UINT_PTR id) { return platform::TimerRuns(LockWindow, id); }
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
  LockActive = 1;  // the lock screen stays in front whatever closes
  LockScreenInFront();
  for (const Case& c : cases) {
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});  // a fresh record of what the watcher hears
    ScreenState = c.state;
    StateBeforePowerOff = Screen_Locked;
    SliderAction = Action_Reminders;
    NotificationPanelShown = c.state == Screen_Locked || c.state == Screen_PasswordPad ? 0 : 1;
    BYTE panelBefore = NotificationPanelShown;
    for (UINT_PTR id : {kTimerBusySmsEnd, kTimerReminderPopup, kTimerReminderClose, kTimerMessagePopup})
      SetTimer(LockWindow, id, 60000, nullptr);
    All2Normal();
    Pump();
    EXPECT_EQ(ScreenState, c.after) << int(c.state);
    EXPECT_EQ(SliderAction, c.resetsAction ? Action_Unlock : Action_Reminders) << int(c.state);
    EXPECT_EQ(NotificationPanelShown, c.clearsPanel ? 0 : panelBefore) << int(c.state);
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
    EXPECT_TRUE(IsWindowVisible(LockWindow)) << int(c.state);
    EXPECT_EQ(GetForegroundWindow(), LockWindow) << int(c.state);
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
    LockActive = c.lockActive;
    HWND other = OtherProgram();
    ASSERT_NE(other, nullptr);
    LockScreenInFront();
    ScreenState = Screen_PowerOff;
    StateBeforePowerOff = Screen_Locked;
    PreviousForeground = c.overOtherProgram ? other : LockWindow;
    SetTimer(LockWindow, kTimerPowerOffClose, 20000, nullptr);
    DragSumDx = -40.0;
    DragSumDt = 120;
    ShutDown2Normal(1);
    Pump();
    EXPECT_EQ(ScreenState, Screen_Locked) << c.what;
    EXPECT_EQ(PreviousForeground, nullptr) << c.what;
    EXPECT_FALSE(Runs(kTimerPowerOffClose)) << c.what;
    // A fling begun on the power-off slider does not run on over the screen that returns.
    EXPECT_EQ(DragSumDx, 0.0) << c.what;
    EXPECT_EQ(DragSumDt, 0u) << c.what;
    EXPECT_EQ(WatcherReceivedCount(WM_ShutDown), 1) << c.what;
    if (c.lockWindowStays) {
      EXPECT_TRUE(IsWindowVisible(LockWindow)) << c.what;
      EXPECT_EQ(GetForegroundWindow(), LockWindow) << c.what;
      EXPECT_TRUE(Runs(kTimerOffLcd)) << c.what;  // the screen-off countdown starts again
      EXPECT_EQ(IsDisplaySuspended(&LockDisplay), 0) << c.what;
    } else {
      EXPECT_FALSE(IsWindowVisible(LockWindow)) << c.what;
      EXPECT_EQ(GetForegroundWindow(), other) << c.what;
      EXPECT_FALSE(Runs(kTimerOffLcd)) << c.what;
      EXPECT_EQ(IsDisplaySuspended(&LockDisplay), 1) << c.what;
    }
    dev.CtlOk({"window", "close", "Notepad"});
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  }
}

TEST_F(ReturnToNormalTest, ThePowerOffScreenReturnsToTheScreenItCameOver) {
  LockActive = 1;
  LockScreenInFront();
  ScreenState = Screen_PowerOff;
  StateBeforePowerOff = Screen_PasswordPad;
  PreviousForeground = LockWindow;
  ShutDown2Normal(1);
  EXPECT_EQ(ScreenState, Screen_PasswordPad);
  // On another screen it does nothing.
  ShutDown2Normal(1);
  EXPECT_EQ(ScreenState, Screen_PasswordPad);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_ShutDown), 1);
}

TEST_F(ReturnToNormalTest, TheVolumeControlLeavesWithTheLockWindowOnlyWhenUnlocked) {
  for (BYTE state : {Screen_RingVolume, Screen_InCallVolume}) {
    // Unlocked: the program in front before comes back and the lock window goes.
    LockActive = 0;
    HWND other = OtherProgram();
    // The volume control left from the lock screen in front, with `other` in front before it.
    auto leave = [&] {
      LockScreenInFront();
      ScreenState = state;
      PreviousForeground = other;
      VolumeControl2Normal();
      Pump();
    };
    leave();
    EXPECT_EQ(ScreenState, Screen_Locked);
    EXPECT_FALSE(IsWindowVisible(LockWindow));
    EXPECT_EQ(GetForegroundWindow(), other);
    EXPECT_EQ(PreviousForeground, nullptr);
    EXPECT_EQ(IsDisplaySuspended(&LockDisplay), 1);

    // Locked: the lock screen comes back in front with its timers; nothing else comes forward.
    LockActive = 1;
    leave();
    EXPECT_EQ(ScreenState, Screen_Locked);
    EXPECT_TRUE(IsWindowVisible(LockWindow));
    EXPECT_EQ(GetForegroundWindow(), LockWindow);
    EXPECT_EQ(PreviousForeground, nullptr);
    EXPECT_TRUE(Runs(kTimerClock));
    EXPECT_TRUE(Runs(kTimerOffLcd));
    EXPECT_EQ(WatcherReceivedCount(WM_VolumeControl), 2) << WatcherReceived();
    dev.CtlOk({"window", "close", "Notepad"});
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  }
}

}  // namespace
