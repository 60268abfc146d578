// The lock window's own messages: the watcher's wake through WM_SETFOCUS (the fade-in that
// takes the lock, the delayed wake, the caller screen that keeps the focus), deactivation,
// the screen's turn, creation and who may close it; the slide foreground of the power-off
// screen's repeat timer.
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "platform/shell/full_screen.h"
#include "platform/windows/window.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

constexpr DWORD kHideSet = 0x2A;  // task bar, input-panel button and start icon hidden

class LockWindowFocusTest : public LockWindowTest {
 protected:
  // Another program's window in front of the lock screen.
  void OtherWindowInFront() {
    dev.CtlOk({"stub-window", "Notepad", "Notes"});
    dev.CtlOk({"window", "front", "Notepad"});
    Pump();
  }
};

// The power-off screen's repeat timer keeps the lock window in front: another window that
// came up goes behind it, the window is full screen and drawing goes on.
TEST_F(LockWindowFocusTest, TheSlideForegroundBringsTheLockWindowBackInFront) {
  OtherWindowInFront();
  SuspendDisplay(&LockState.LockDisplay);
  SetSlideForeground();
  Pump();
  EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
  EXPECT_EQ(platform::FullScreenHiddenParts(LockState.LockWindow), kHideSet);
  EXPECT_FALSE(IsDisplaySuspended(&LockState.LockDisplay));
}

TEST_F(LockWindowFocusTest, TheWatchersWakeOnTheLockScreenFadesInAndTakesTheLock) {
  OtherWindowInFront();
  EXPECT_EQ(Deliver(WM_SETFOCUS, 0, 0), 0);
  // The window comes to the front at once; the lock is taken by the fade-in on the timer.
  EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
  EXPECT_EQ(platform::FullScreenHiddenParts(LockState.LockWindow), kHideSet);
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0);
  Pump();
  EXPECT_EQ(LockState.LockActive, 1);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
  EXPECT_NE(StoredLockTime(), "");
  // A second wake while locked resumes and redraws without a second lock.
  Deliver(WM_SETFOCUS, 0, 0);
  Pump();
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
}

TEST_F(LockWindowFocusTest, TheDelayedWakeDoesNothingWhileAnotherWindowIsInFront) {
  OtherWindowInFront();
  Deliver(WM_SETFOCUS, 2, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0);
}

TEST_F(LockWindowFocusTest, AWakeWhileInFrontResumesTheDrawingWithoutTakingTheLock) {
  // The lock screen already in front (brought there while starting, so that the phone's
  // own focus message is ignored): the watcher's wake to the front (wParam 1) and a focus
  // change within Kelo (wParam the window before) only resume the drawing; the fade-in is
  // the plain wake's.
  LockState.StartingUp = 1;
  ShowWindow(LockState.LockWindow, SW_SHOW);
  Pump();
  LockState.StartingUp = 0;
  ASSERT_EQ(GetForegroundWindow(), LockState.LockWindow);
  for (WPARAM wParam : {WPARAM{1}, WPARAM{0x10000}}) {
    SuspendDisplay(&LockState.LockDisplay);
    LockState.RedrawPending = 0;
    Deliver(WM_SETFOCUS, wParam, 0);
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow)) << wParam;
    EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0) << wParam;
    EXPECT_EQ(LockState.RedrawPending, 1) << wParam;
    Pump();
    EXPECT_EQ(LockState.LockActive, 0) << wParam;
  }
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0) << WatcherReceived();
}

TEST_F(LockWindowFocusTest, AWakeToTheFrontFromAnotherProgramTakesTheLockThroughThePhonesFocus) {
  // The road of the phone waking: the watcher brings the lock screen up from another
  // program's window (wParam 1). The wake itself resumes the drawing; the phone then gives
  // the lock window the focus, naming no window (the focus came from another program), and
  // that plain focus starts the fade-in, which takes the lock.
  OtherWindowInFront();
  Deliver(WM_SETFOCUS, 1, 0);
  EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
  EXPECT_EQ(LockState.LockActive, 0);
  Pump();
  Pump();
  EXPECT_EQ(LockState.LockActive, 1);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 1) << WatcherReceived();
}

TEST_F(LockWindowFocusTest, AWakeToTheFrontOnAnyScreenResumesItAndTheScreenOffTimerRunsOnlyWhereItBelongs) {
  // On every screen but the lock screen itself the wake shows the screen as it is; the
  // calls, the pads, the busy-SMS offers and the power-off screen run without a screen-off
  // countdown, the panels and the volume controls with it.
  LockSettings.OffLCD = 17;
  struct Case {
    BYTE state;
    bool screenOff;
  } cases[] = {
      {Screen_OutgoingCall, false}, {Screen_RingVolume, true},     {Screen_InCallVolume, true},
      {Screen_PasswordPad, false},  {Screen_EmergencyDialer, false}, {Screen_BusySmsLocked, false},
      {Screen_BusySmsDesktop, false}, {Screen_Reminder, true},     {Screen_Message, true},
      {Screen_PowerOff, false},     {Screen_MissedCalls, true},    {Screen_Tasks, true},
  };
  for (const Case& c : cases) {
    LockState.ScreenState = c.state;
    ShowWindow(LockState.LockWindow, SW_HIDE);
    SuspendDisplay(&LockState.LockDisplay);
    KillAllTimer(1);
    OtherWindowInFront();
    Deliver(WM_SETFOCUS, 1, 0);
    EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow) << int{c.state};
    EXPECT_TRUE(IsWindowVisible(LockState.LockWindow)) << int{c.state};
    EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0) << int{c.state};
    EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerClock)) << int{c.state};
    EXPECT_EQ(platform::TimerRuns(LockState.LockWindow, kTimerOffLcd), c.screenOff) << int{c.state};
    // Only the lock screen itself fades in: no lock is taken on the other screens.
    EXPECT_FALSE(platform::TimerRuns(LockState.LockWindow, kTimerFadeIn)) << int{c.state};
  }
  EXPECT_EQ(LockState.LockActive, 0);
}

TEST_F(LockWindowFocusTest, FocusIsIgnoredWhileStartingAndOnTheCallerScreen) {
  LockState.StartingUp = 1;
  Deliver(WM_SETFOCUS, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  LockState.StartingUp = 0;

  LockState.ScreenState = Screen_IncomingCall;
  Deliver(WM_SETFOCUS, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);

  // With a busy SMS to offer the caller screen takes the focus (and no fade-in starts there).
  LockState.BusySmsPending = 1;
  Deliver(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
  Pump();
  EXPECT_EQ(LockState.LockActive, 0);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0);
}

TEST_F(LockWindowFocusTest, DeactivationGivesTheKeysBackAndActivationRestartsTheScreenOffOnlyOnTheLockScreenInFront) {
  struct Case {
    const char* what;
    BYTE lockActive;
    BYTE state;
    DWORD hiddenAfter;
    int suspendedAfter;
  } cases[] = {
      {"unlocked", 0, Screen_Locked, 0x08, 1},  // task bar and start icon shown again
      {"locked", 1, Screen_Locked, kHideSet, 1},
      {"on the caller screen", 0, Screen_IncomingCall, kHideSet, 0},
  };
  for (const Case& c : cases) {
    SHFullScreen(LockState.LockWindow, kHideSet);
    ResumeDisplay(&LockState.LockDisplay);
    LockState.LockActive = c.lockActive;
    LockState.ScreenState = c.state;
    Deliver(WM_ACTIVATE, 0, 0);
    EXPECT_EQ(platform::FullScreenHiddenParts(LockState.LockWindow), c.hiddenAfter) << c.what;
    EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), c.suspendedAfter) << c.what;
  }
  // Another window in front of the power-off screen closes it at once (timer 1051, period 0).
  LockState.ScreenState = Screen_PowerOff;
  KillTimer(LockState.LockWindow, kTimerPowerOffClose);
  Deliver(WM_ACTIVATE, 0, 0);
  UINT period = 1;
  EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerPowerOffClose, &period));
  EXPECT_EQ(period, 0u);
  KillTimer(LockState.LockWindow, kTimerPowerOffClose);
  // Activated on the lock screen, the screen-off countdown runs only while the lock window
  // is in front; over another screen it is left as it is.
  LockSettings.OffLCD = 17;
  LockState.ScreenState = Screen_Locked;
  OtherWindowInFront();
  SetOffLCD(17, 0);
  Deliver(WM_ACTIVATE, 1, 0);
  EXPECT_FALSE(platform::TimerRuns(LockState.LockWindow, kTimerOffLcd));
  LockState.StartingUp = 1;
  ShowWindow(LockState.LockWindow, SW_SHOW);
  Pump();
  LockState.StartingUp = 0;
  Deliver(WM_ACTIVATE, 1, 0);
  EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerOffLcd));
  KillAllTimer(0);
  LockState.ScreenState = Screen_PasswordPad;
  Deliver(WM_ACTIVATE, 1, 0);
  EXPECT_FALSE(platform::TimerRuns(LockState.LockWindow, kTimerOffLcd));
  // While starting nothing happens.
  LockState.StartingUp = 1;
  LockState.ScreenState = Screen_Locked;
  LockState.LockActive = 0;
  ResumeDisplay(&LockState.LockDisplay);
  Deliver(WM_ACTIVATE, 0, 0);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
}

TEST_F(LockWindowFocusTest, ATurnOfTheScreenTurnsTheDrawingAndTheInput) {
  dev.CtlOk({"rotate", "90"});
  Pump();
  EXPECT_EQ(LockState.InputAngle, 1);
  EXPECT_EQ(LockState.DrawingAngle, 1);
  EXPECT_EQ(LockState.LockDisplay.rotation, 1);

  EXPECT_FALSE(platform::TimerRuns(LockState.LockWindow, kTimerVolumeClose));

  // A turn over a volume control closes it at once, through its timer with period 0
  // (looked at before the timer runs).
  for (BYTE state : {Screen_RingVolume, Screen_InCallVolume}) {
    LockState.ScreenState = state;
    KillTimer(LockState.LockWindow, kTimerVolumeClose);
    dev.CtlOk({"rotate", LockState.InputAngle == 1 ? "0" : "90"});
    Deliver(WM_WINDOWPOSCHANGED, 0, 0, SenderKind::Platform);
    UINT period = 1;
    EXPECT_TRUE(platform::TimerRuns(LockState.LockWindow, kTimerVolumeClose, &period)) << int{state};
    EXPECT_EQ(period, 0u) << int{state};
    KillTimer(LockState.LockWindow, kTimerVolumeClose);
    Pump();
  }
  LockState.ScreenState = Screen_Locked;

  // With IgnoreScreenRotation only the input angle follows; layout and wallpaper stay.
  LockSettings.IgnoreScreenRotation = 1;
  int32_t drawing = LockState.DrawingAngle;
  dev.CtlOk({"rotate", "180"});
  Pump();
  EXPECT_EQ(LockState.InputAngle, 2);
  EXPECT_EQ(LockState.DrawingAngle, drawing);
}

TEST_F(LockWindowFocusTest, ATurnWhileStartingIsLeftForTheStartUp) {
  LockState.StartingUp = 1;
  dev.CtlOk({"rotate", "270"});
  Pump();
  EXPECT_EQ(LockState.InputAngle, 0);
  EXPECT_EQ(LockState.DrawingAngle, 0);
}

TEST_F(LockWindowFocusTest, TheWindowMakesTheWeatherThreadsQuitEvent) {
  EXPECT_NE(LockState.WeatherQuitEvent, nullptr);
}

TEST_F(LockWindowFocusTest, OnlyTheSystemsProgramsAndThePhoneMayCloseIt) {
  MSG m{};
  Deliver(WM_CLOSE, 0, 0, SenderKind::Other);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_NE(LockState.WeatherQuitEvent, nullptr);
  Deliver(WM_CLOSE, 0, 0, SenderKind::KeloC);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  // The settings program restarting the system ends it: timers stop, the keys go back.
  ResumeDisplay(&LockState.LockDisplay);
  RequestRedraw(0);
  Deliver(WM_CLOSE, 0, 0, SenderKind::KeloSettings);
  EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  EXPECT_EQ(LockState.WeatherQuitEvent, nullptr);
  EXPECT_EQ(LockState.RedrawPending, 0);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);
}

}  // namespace
