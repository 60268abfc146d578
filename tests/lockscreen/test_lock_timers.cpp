// The lock window's timers on the manual clock: the screen-off timers by power source and
// screen, each timer started and stopped where its row says, the pop-ups that re-assert the
// lock, and the ticks that end on their own.
#include <gtest/gtest.h>

#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "messages/message_senders.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "lockscreen/screens/panels_to_normal.h"
#include "tests/lockscreen/lock_window_fixture.h"

namespace {

using lock_window_testing::LockWindowTest;

// Runs the lock window's timers without real waiting and judges them by what they leave: timers
// still running, fields of `LockState` and `Kept`, and messages the watcher received. Each test
// starts from the lock window in front, on battery, with no call and the display drawing. A test
// then sets the screen it needs, starts a timer directly or through a delivered message, and moves
// the manual clock. Because the state is global, tests that loop over cases restore the watcher,
// timers or screen between rows.
class LockTimersTest : public LockWindowTest {
 protected:
  void SetUp() override {
    LockWindowTest::SetUp();
    // In seconds; `SetOffLCD` turns them into timer periods of 5000 and 10000 ms. The two power
    // sources get different times and different blanking settings, so a mix-up of the two shows in
    // the counts.
    LockSettings.OffLCD = 5;
    LockSettings.ACOffLCD = 10;
    LockSettings.BlankScreen = 1;
    LockSettings.ACBlankScreen = 0;
    LockState.OnExternalPower = 0;
    LockState.DialerState = Dialer_Ended;
    LockState.CallPlaced = 0;
    Kept.PreviousForeground = nullptr;
    LockState.StartingUp = 1;  // the phone's own focus messages leave the lock as the test sets it
    ShowWindow(LockState.LockWindow, SW_SHOW);
    SetForegroundWindow(LockState.LockWindow);
    Pump();
    // Cleared only after the pump: the focus messages caused by showing the window must be handled
    // while they are still ignored.
    LockState.StartingUp = 0;
    // The ignored focus messages did not resume the display, and a suspended one would refuse
    // every redraw request.
    ResumeDisplay(&LockState.LockDisplay);
  }
  bool Runs(UINT_PTR id, UINT* period = nullptr) { return platform::TimerRuns(LockState.LockWindow, id, period); }
  // Delivers the tick directly, without the clock moving, so no other timer can come due in
  // between.
  void Fire(UINT_PTR id) { Deliver(WM_TIMER, static_cast<WPARAM>(id), 0, SenderKind::Kelo); }
  // Runs the window's timers on the manual clock for `ms`.
  void RunFor(uint32_t ms) {
    platform::RunFor(ms);
    Pump();
  }
  // Counts both ways of turning the screen off, for tests where it does not matter whether the
  // watcher is asked to blank or to suspend.
  int ScreenOffRequests() { return WatcherReceivedCount(WM_OffDisplay) + WatcherReceivedCount(WM_SuspendRequest); }
};

TEST_F(LockTimersTest, TheScreenGoesOffWhenItsTimeHasPassedWithoutATouch) {
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  UINT period = 0;
  ASSERT_TRUE(Runs(kTimerOffLcd, &period));
  EXPECT_EQ(period, 5000u);
  ASSERT_TRUE(Runs(kTimerAcOffLcd, &period));
  EXPECT_EQ(period, 10000u);
  // One millisecond short of the period, then the last one: the request must come exactly at 5000
  // ms.
  RunFor(4999);
  EXPECT_EQ(ScreenOffRequests(), 0);
  RunFor(1);
  // `BlankScreen` asks the watcher only to blank the display.
  EXPECT_EQ(WatcherReceivedCount(WM_OffDisplay), 1) << WatcherReceived();
  EXPECT_EQ(WatcherReceivedCount(WM_SuspendRequest), 0);
  // Everything stopped with it; nothing more follows.
  EXPECT_FALSE(Runs(kTimerOffLcd));
  EXPECT_FALSE(Runs(kTimerAcOffLcd));
  EXPECT_FALSE(Runs(kTimerClock));
  // Long enough for both the 5 and the 10 second timer to have come due again, had either been
  // left running.
  RunFor(20000);
  EXPECT_EQ(ScreenOffRequests(), 1);
}

TEST_F(LockTimersTest, ATouchStartsTheCountdownAgain) {
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  RunFor(3000);
  ResetAnimLCD();  // a touch on the slider
  // At 7 s the original deadline of 5 s has passed, but the touch at 3 s moved it to 8 s, which
  // the last 1000 ms reach.
  RunFor(4000);
  EXPECT_EQ(ScreenOffRequests(), 0);
  RunFor(1000);
  EXPECT_EQ(ScreenOffRequests(), 1);
}

TEST_F(LockTimersTest, WithoutBlankScreenTheWatcherIsAskedToSuspend) {
  LockSettings.BlankScreen = 0;
  // Zero for external power leaves that timer stopped, so the request can come from the battery
  // timer alone.
  SetOffLCD(LockSettings.OffLCD, 0);
  RunFor(5000);
  EXPECT_EQ(WatcherReceivedCount(WM_SuspendRequest), 1) << WatcherReceived();
  EXPECT_EQ(WatcherReceivedCount(WM_OffDisplay), 0);
}

// Both timers run in each row, and the power source decides which of them acts. In the last row
// the 5 second timer passes without effect and the 10 second one asks for suspend, although
// `BlankScreen` is still on, because `ACBlankScreen` is what counts there.
TEST_F(LockTimersTest, EachScreenOffTimerActsOnlyOnItsPowerSource) {
  struct Case {
    BYTE external;
    uint32_t runMs;
    UINT offDisplay;  // WM_OffDisplay count
    UINT suspend;     // WM_SuspendRequest count
  } cases[] = {
      {0, 10000, 1, 0},  // battery: timer 1025 after 5 s, BlankScreen on
      {1, 5000, 0, 0},   // external power: timer 1025 does nothing
      {1, 10000, 0, 1},  // external power: timer 1027 after 10 s, ACBlankScreen off
  };
  for (const Case& c : cases) {
    // A new watcher window starts with nothing received, so the counts below belong to this row
    // alone.
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    LockState.OnExternalPower = c.external;
    SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
    RunFor(c.runMs);
    EXPECT_EQ(WatcherReceivedCount(WM_OffDisplay), static_cast<int>(c.offDisplay)) << c.external << " " << c.runMs;
    EXPECT_EQ(WatcherReceivedCount(WM_SuspendRequest), static_cast<int>(c.suspend)) << c.external << " " << c.runMs;
    // After the row of 5000 ms the 10 second timer is still counting; it must not reach into the
    // next row.
    KillAllTimer(0);
    ResumeDisplay(&LockState.LockDisplay);
  }
}

// On the emergency dialer the screen itself does not decide: it stays on while the dialer is
// dialing or connected, or a placed call is pending, and goes off once neither holds. The other
// rows depend on the screen alone.
TEST_F(LockTimersTest, TheScreenStaysOnOverCallsThePowerOffScreenAndAnEmergencyCall) {
  struct Case {
    BYTE state;
    BYTE dialer;
    BYTE callPlaced;
    bool goesOff;
  } cases[] = {
      {Screen_IncomingCall, Dialer_Ended, 0, false},
      {Screen_OutgoingCall, Dialer_Ended, 0, false},
      {Screen_PowerOff, Dialer_Ended, 0, false},
      {Screen_RingVolume, Dialer_Ended, 0, false},
      {Screen_EmergencyDialer, Dialer_Dialing, 0, false},
      {Screen_EmergencyDialer, Dialer_Connected, 0, false},
      {Screen_EmergencyDialer, Dialer_Ended, 1, false},  // a dial request still pending
      {Screen_EmergencyDialer, Dialer_Ended, 0, true},   // the call ended
      {Screen_Locked, Dialer_Ended, 0, true},
      {Screen_Reminder, Dialer_Ended, 0, true},
  };
  for (const Case& c : cases) {
    // The watcher is made anew for each row, since a count of 1 from one row would spoil the 0
    // expected in the next.
    dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    LockState.ScreenState = c.state;
    LockState.DialerState = c.dialer;
    LockState.CallPlaced = c.callPlaced;
    SetOffLCD(LockSettings.OffLCD, 0);
    RunFor(5000);
    EXPECT_EQ(ScreenOffRequests(), c.goesOff ? 1 : 0) << int(c.state) << " " << int(c.dialer) << int(c.callPlaced);
    EXPECT_FALSE(Runs(kTimerOffLcd));  // stopped either way
    KillAllTimer(0);
    ResumeDisplay(&LockState.LockDisplay);
  }
}

TEST_F(LockTimersTest, TheScreenOffTimerDoesNothingWhileAnotherWindowIsInFront) {
  dev.CtlOk({"stub-window", "Notepad", "Notes"});
  dev.CtlOk({"window", "front", "Notepad"});
  // Lets the lock window handle its loss of the foreground before the countdown is set, so that
  // this handling cannot stop the timer under test.
  Pump();
  SetOffLCD(LockSettings.OffLCD, 0);
  // One second past the period, so the timer has had its chance to act.
  RunFor(6000);
  EXPECT_EQ(ScreenOffRequests(), 0);
}

TEST_F(LockTimersTest, SetAllTimerAndKillAllTimer) {
  SetAllTimer();
  UINT period = 0;
  EXPECT_TRUE(Runs(kTimerScreen, &period));
  // 66 ms between ticks gives about 15 frames a second.
  EXPECT_EQ(period, 66u);
  EXPECT_TRUE(Runs(kTimerClock, &period));
  EXPECT_EQ(period, 1000u);
  EXPECT_TRUE(Runs(kTimerOffLcd));
  EXPECT_TRUE(Runs(kTimerAcOffLcd));
  EXPECT_EQ(LockState.RedrawPending, 1);
  // The argument decides about the display: 0 stops the timers and clears the pending redraw but
  // leaves the display resumed, 1 suspends it as well.
  KillAllTimer(0);
  for (UINT_PTR id : {kTimerScreen, kTimerClock, kTimerOffLcd, kTimerAcOffLcd}) EXPECT_FALSE(Runs(id)) << id;
  EXPECT_EQ(LockState.RedrawPending, 0);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);  // the keys stay taken
  KillAllTimer(1);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);
  // A suspended display asks for no frame.
  RequestRedraw(0);
  EXPECT_EQ(LockState.RedrawPending, 0);
  EXPECT_FALSE(Runs(kTimerScreen));
}

TEST_F(LockTimersTest, ARedrawRequestStartsTheRedrawTimerOnce) {
  // A nonzero argument asks for no frame, even though the display is drawing.
  RequestRedraw(1);
  EXPECT_FALSE(Runs(kTimerScreen));
  EXPECT_EQ(LockState.RedrawPending, 0);
  RequestRedraw(0);
  EXPECT_TRUE(Runs(kTimerScreen));
  // This flag, not the timer itself, is what tells a later request that a frame is already on its
  // way.
  EXPECT_EQ(LockState.RedrawPending, 1);
  // A second request while one is pending does not touch the timer: stopped meanwhile, it
  // stays stopped.
  KillScreenTimer();
  RequestRedraw(0);
  EXPECT_FALSE(Runs(kTimerScreen));
  // Once the frame was drawn (the pending flag gone) a request starts it again.
  LockState.RedrawPending = 0;
  RequestRedraw(0);
  EXPECT_TRUE(Runs(kTimerScreen));
}

TEST_F(LockTimersTest, SetOffLcdWithZeroStopsBothTimersButKeepsTheTick) {
  SetOffLCD(5, 10);
  platform::clock::Advance(1234);
  // The manual clock stands still between this reading and the call, so the tick can be compared
  // exactly. The 1234 ms before it keep it apart from the tick that the first `SetOffLCD` stored.
  DWORD now = GetTickCount();
  SetOffLCD(0, 0);
  EXPECT_FALSE(Runs(kTimerOffLcd));
  EXPECT_FALSE(Runs(kTimerAcOffLcd));
  EXPECT_EQ(LockState.OffLcdArmTick, now);
}

TEST_F(LockTimersTest, TheRemindersPopUpReassertsTheLockSixTimes) {
  LockState.LockActive = 1;
  Deliver(WM_ShowNotification, 0, 0, SenderKind::Pexo2);  // no panel: the ticks only re-assert the lock
  UINT period = 0;
  ASSERT_TRUE(Runs(kTimerReminderPopup, &period));
  EXPECT_EQ(period, 500u);
  EXPECT_EQ(Kept.PopupTicks, 20);
  // Ten periods, while six ticks need 3000 ms: the spare four show that the pop-up stopped by
  // itself.
  RunFor(500 * 10);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 6) << WatcherReceived();
  EXPECT_FALSE(Runs(kTimerReminderPopup));
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
}

TEST_F(LockTimersTest, APopUpWithoutTheLockEndsAtItsFirstTick) {
  LockState.LockActive = 0;
  Deliver(WM_ShowMessage, 0, 0, SenderKind::Pexo2);
  // Exactly one period: the tick is counted, finds no active lock and ends the pop-up without
  // telling the watcher.
  RunFor(300);
  EXPECT_FALSE(Runs(kTimerMessagePopup));
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0);
  EXPECT_EQ(Kept.PopupTicks, 1);
}

TEST_F(LockTimersTest, TheMessagePopUpRunsSixTicks) {
  LockState.LockActive = 1;
  Deliver(WM_ShowMessage, 2, 0, SenderKind::Pexo2);
  // Six ticks are over after 1800 ms; the remaining 1200 ms would bring more if the timer were
  // still running. The count goes up from 0 here, unlike the reminder's, which starts at 20.
  RunFor(300 * 10);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 6) << WatcherReceived();
  EXPECT_FALSE(Runs(kTimerMessagePopup));
  EXPECT_EQ(Kept.PopupTicks, 6);
}

// A call counts as going on while the dialer is dialing or connected, or while a placed call is
// pending with the dialer still at `Dialer_Ended`.
TEST_F(LockTimersTest, PopUpsLeaveAnEmergencyCallAlone) {
  struct Case {
    BYTE dialer;
    BYTE callPlaced;
  } cases[] = {{Dialer_Dialing, 0}, {Dialer_Connected, 0}, {Dialer_Ended, 1}};
  // With the lock active, a missing lock cannot be the reason why the pop-ups end.
  LockState.LockActive = 1;
  for (const Case& c : cases) {
    LockState.ScreenState = Screen_EmergencyDialer;
    LockState.DialerState = c.dialer;
    LockState.CallPlaced = c.callPlaced;
    for (UINT msg : {WM_ShowNotification, WM_ShowMessage}) {
      dev.CtlOk({"stub-window", "Pexo2", "Pexo2"});
      Deliver(msg, 1, 0, SenderKind::Pexo2);
      // Covers one tick of the reminder's 500 ms timer and two of the message's 300 ms one, so
      // either pop-up has come due.
      RunFor(600);
      // The tick only stopped the pop-up: the dialer stays, nothing re-asserts the lock screen.
      EXPECT_EQ(LockState.ScreenState, Screen_EmergencyDialer) << int(c.dialer) << msg;
      // `WM_ShowNotification` starts the count at 20 in the six-tick test above, so the 0 here
      // means that stopping over a call also resets it.
      EXPECT_EQ(Kept.PopupTicks, 0) << int(c.dialer) << msg;
      EXPECT_EQ(WatcherReceivedCount(WM_Locked), 0) << int(c.dialer) << msg;
      EXPECT_FALSE(Runs(kTimerReminderPopup));
      EXPECT_FALSE(Runs(kTimerMessagePopup));
    }
  }
}

TEST_F(LockTimersTest, TheRepeatedLockRunsNineTicks) {
  LockState.LockActive = 1;
  Deliver(WM_RepeatLock, 0, 0, SenderKind::Pexo2);
  UINT period = 0;
  ASSERT_TRUE(Runs(kTimerRepeatLock, &period));
  EXPECT_EQ(period, 400u);
  // Nine ticks take 3600 ms; the three further periods show that no tenth follows.
  RunFor(400 * 12);
  EXPECT_EQ(WatcherReceivedCount(WM_Locked), 9) << WatcherReceived();
  EXPECT_FALSE(Runs(kTimerRepeatLock));
}

// Each row sets a timer by hand on a given screen, delivers one tick and checks that the timer is
// gone. Where a row keeps its screen, the timer belongs to another screen and does no more than
// stop.
TEST_F(LockTimersTest, TimersThatStopThemselvesAndWhatTheyLeave) {
  struct Case {
    UINT_PTR id;
    BYTE stateBefore;
    BYTE stateAfter;
  } cases[] = {
      {kTimerVolumeClose, Screen_RingVolume, Screen_Locked},   // the volume control closes
      {kTimerPowerOffClose, Screen_PowerOff, Screen_Locked},   // the power-off screen closes
      {kTimerReminderClose, Screen_Reminder, Screen_Locked},   // the reminder panel closes
      {kTimerReminderClose, Screen_Message, Screen_Message},   // only the reminder panel
      {kTimerBusySmsEnd, Screen_BusySmsLocked, Screen_Locked},  // the busy-SMS offer ends
      {kTimerBusySmsEnd, Screen_Locked, Screen_Locked},
      {kTimerRepeatCaller, Screen_Locked, Screen_Locked},      // stops on any other screen
      {kTimerLastCall, Screen_Locked, Screen_Locked},
      {kTimerWeather, Screen_Locked, Screen_Locked},
  };
  LockState.LockActive = 1;
  for (const Case& c : cases) {
    LockState.ScreenState = c.stateBefore;
    // The power-off screen returns to the screen stored here, so it must be set before its timer
    // fires.
    LockState.StateBeforePowerOff = Screen_Locked;
    // Names the lock window as the one to return to, so closing a screen leads back to the lock
    // and not to another program.
    Kept.PreviousForeground = LockState.LockWindow;
    // Stops the screen-off countdown first; if it runs after the tick, the closing of the screen
    // must have started it.
    SetOffLCD(0, 0);
    // The 100 seconds keep the timer from coming due by itself; the tick comes from `Fire`.
    SetTimer(LockState.LockWindow, c.id, 100000, nullptr);
    Fire(c.id);
    EXPECT_FALSE(Runs(c.id)) << c.id;
    EXPECT_EQ(LockState.ScreenState, c.stateAfter) << c.id << " " << int(c.stateBefore);
    // The screens that return to the lock screen start its screen-off countdown again.
    if (c.stateBefore != c.stateAfter) {
      EXPECT_TRUE(Runs(kTimerOffLcd)) << c.id;
    }
  }
}

TEST_F(LockTimersTest, TheBusySmsOfferOverTheDesktopGivesTheProgramBack) {
  dev.CtlOk({"stub-window", "Notepad", "Notes"});
  HWND other = FindWindowW(u"Notepad", nullptr);
  LockState.ScreenState = Screen_BusySmsDesktop;
  // This window decides where the offer ends: with another program's window here, the lock window
  // hides, suspends its display and hands the foreground back, and the field is cleared.
  Kept.PreviousForeground = other;
  SetTimer(LockState.LockWindow, kTimerBusySmsEnd, 12000, nullptr);
  RunFor(12000);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(Kept.PreviousForeground, nullptr);
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 1);
}

TEST_F(LockTimersTest, TheSliderAnswersAndIgnoresThroughTheirTimers) {
  LockState.ScreenState = Screen_IncomingCall;
  Slider.SliderDone = 1;
  // With period 0 the timer is due at once, so moving the clock by 1 ms is enough to run it.
  SetTimer(LockState.LockWindow, kTimerAnswer, 0, nullptr);
  RunFor(1);
  EXPECT_FALSE(Runs(kTimerAnswer));
  // The answer also clears the finished slide, so that it does not count again.
  EXPECT_EQ(Slider.SliderDone, 0);
  EXPECT_NE(WatcherReceived().find("post 0x8006 0x70 0x0"), std::string::npos) << WatcherReceived();
  // The watcher's record still holds the answer's post. The two posts share message 0x8006 and
  // differ in wParam, 0x70 and 0x71, so the search below cannot match the earlier one.
  SetTimer(LockState.LockWindow, kTimerIgnore, 0, nullptr);
  RunFor(1);
  EXPECT_FALSE(Runs(kTimerIgnore));
  EXPECT_NE(WatcherReceived().find("post 0x8006 0x71 0x0"), std::string::npos) << WatcherReceived();
}

TEST_F(LockTimersTest, TheEmergencyCallTimeCountsAndTheStatusBlinksOut) {
  LockState.ScreenState = Screen_EmergencyDialer;
  LockState.DialerState = Dialer_Connected;
  LockState.DialerCallSeconds = 0;
  SetTimer(LockState.LockWindow, kTimerCallTime, 1000, nullptr);
  // Three ticks of 1000 ms make three counted seconds, and the timer goes on while the call is
  // connected.
  RunFor(3000);
  EXPECT_EQ(LockState.DialerCallSeconds, 3u);
  EXPECT_TRUE(Runs(kTimerCallTime));
  // After the end of the call the same timer blinks the status instead of counting. It stops
  // itself within the next four ticks with the status hidden, and the call time stays at 3.
  LockState.DialerState = Dialer_Ended;
  LockState.DialerBlinkCount = 0;
  RunFor(4000);
  EXPECT_FALSE(Runs(kTimerCallTime));
  EXPECT_EQ(LockState.DialerBlinkShown, 0);
  EXPECT_EQ(LockState.DialerCallSeconds, 3u);
  // Off the dialer the timer only stops.
  LockState.ScreenState = Screen_Locked;
  SetTimer(LockState.LockWindow, kTimerCallTime, 1000, nullptr);
  RunFor(1000);
  EXPECT_FALSE(Runs(kTimerCallTime));
}

TEST_F(LockTimersTest, DeactivationOnThePowerOffScreenClosesItAtOnce) {
  LockState.ScreenState = Screen_PowerOff;
  LockState.StateBeforePowerOff = Screen_Locked;
  Kept.PreviousForeground = LockState.LockWindow;
  Deliver(WM_ACTIVATE, 0, 0, SenderKind::Platform);
  // Starts at 99, so the 0 expected below must have been reported by the running timer.
  UINT period = 99;
  ASSERT_TRUE(Runs(kTimerPowerOffClose, &period));
  EXPECT_EQ(period, 0u);
  // The deactivation itself just sets the timer to period 0; the screen closes when that timer
  // runs.
  RunFor(1);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_NE(WatcherReceived().find("post 0x805F 0x1 0x0"), std::string::npos) << WatcherReceived();
}

}  // namespace

// The first tick after `WM_ShowMessage` reads the stored record. With both subject and sender it
// opens the message panel, switches the slider to the message action and sets the unread highlight
// to 32; without the sender all three stay as they were.
TEST_F(LockTimersTest, TheMessagePopUpOpensThePanelOfACompleteRecordOnly) {
  const WCHAR* key = u"Software\\Dovra\\Kelo\\SMS";
  struct Case {
    const char* what;
    bool complete;
  } cases[] = {{"a complete record", true}, {"a record without its sender", false}};
  LockState.LockActive = 1;
  for (const Case& c : cases) {
    // Removes the values of the row before. Otherwise the second row would still find the first
    // row's sender and count as complete.
    RegDeleteKeyW(HKEY_CURRENT_USER, key);
    RegistrySetString(HKEY_CURRENT_USER, key, u"Subject", u"See you at eight");
    if (c.complete) RegistrySetString(HKEY_CURRENT_USER, key, u"Sender", u"Anna Berg");
    // Screen, slider action and highlight are put back as well, because the incomplete row expects
    // them unchanged.
    LockState.ScreenState = Screen_Locked;
    LockState.SliderAction = Action_Unlock;
    Kept.UnreadCounters[kCounterSms].highlight = 0;
    Deliver(WM_ShowMessage, 0, 0, SenderKind::Pexo2);
    RunFor(300);
    EXPECT_EQ(LockState.ScreenState, c.complete ? Screen_Message : Screen_Locked) << c.what;
    EXPECT_EQ(LockState.SliderAction, c.complete ? Action_Message : Action_Unlock) << c.what;
    EXPECT_EQ(Kept.UnreadCounters[kCounterSms].highlight, c.complete ? 32 : 0) << c.what;
    // With the first tick this makes 2700 ms, more than the 1800 ms of the six ticks, so the
    // pop-up is over before the next row starts.
    RunFor(300 * 8);
    Msg2Normal();
  }
  RegDeleteKeyW(HKEY_CURRENT_USER, key);
}

TEST_F(LockTimersTest, AfterACallOverAnotherProgramTheOfferComesOverItsDarkenedScreen) {
  dev.CtlOk({"stub-window", "Notepad", "Notes"});
  HWND other = FindWindowW(u"Notepad", nullptr);
  ASSERT_NE(other, nullptr);
  // The lock window has to be hidden and the other program in front, because the offer remembers
  // the foreground window it covers.
  ShowWindow(LockState.LockWindow, SW_HIDE);
  SetForegroundWindow(other);
  Pump();
  LockState.ScreenState = Screen_Locked;
  SetTimer(LockState.LockWindow, kTimerBusySmsDesktop, 1500, nullptr);
  RunFor(1500);
  EXPECT_EQ(LockState.ScreenState, Screen_BusySmsDesktop);
  EXPECT_EQ(Kept.PreviousForeground, other);
  // The lock window took the focus and came in front with the offer.
  EXPECT_EQ(GetForegroundWindow(), LockState.LockWindow);
  EXPECT_TRUE(IsWindowVisible(LockState.LockWindow));
  EXPECT_EQ(IsDisplaySuspended(&LockState.LockDisplay), 0);
  // The test starts no end timer: the offer itself has set it on opening, and after 12 seconds the
  // remembered program gets the foreground back.
  RunFor(12000);
  EXPECT_EQ(LockState.ScreenState, Screen_Locked);
  EXPECT_EQ(GetForegroundWindow(), other);
  EXPECT_FALSE(IsWindowVisible(LockState.LockWindow));
}
