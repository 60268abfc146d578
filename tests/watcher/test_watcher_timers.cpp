// The watcher's timers: each armed where it belongs with its period, stopped by its own
// handler, and kept running only where that is the rule (an e-mail preview while the phone
// synchronises, the wake rule's check while the synchronisation holds unattended mode).
#include <gtest/gtest.h>

#include <string>

#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using watcher_tests::WatcherPhone;

// Writes a number in the text form the phone's control commands take, so 255 becomes "0xFF". The
// longest result, "0x" with eight digits and the terminator, is 11 characters and fits the buffer.
std::string Hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", v);
  return text;
}

// Gives each test a phone and the manual clock, but leaves making the window to the test, because
// some settings must be in the Watcher record before creation. TearDown ends the window while the
// phone member still exists.
class WatcherTimers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  void Create() {
    watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr);
  }
  // A state notification as the phone posts it, handled here.
  void PhonePosts(UINT msg, WPARAM wParam) {
    phone.CtlOk({"post", "Pexo2", Hex(msg), Hex(static_cast<uint32_t>(wParam)), "0"});
    // The post arrives some time after the command returns, so messages are pumped until at least
    // one has been handled; only then can a test look at the timers.
    testing_support::Eventually([] { return platform::PumpPendingMessages() > 0; });
  }
  // Gives 0 for a timer that is not running, so one comparison checks both that a timer runs and
  // its period.
  UINT Period(UINT_PTR id) {
    UINT period = 0;
    return platform::TimerRuns(watcher, id, &period) ? period : 0;
  }

  WatcherPhone phone;
  HWND watcher = nullptr;
};

TEST_F(WatcherTimers, TheWallpaperTimerIsArmedAtCreationForItsMinutesAndStoppedOnRequest) {
  // Must be set before Create(), which arms the timer from it: 2 minutes give 120000 ms.
  Watcher.WallpaperChangeTime = 2;
  Create();
  EXPECT_EQ(Period(WM_ChangeWallpaper), 2u * 60000u);
  PhonePosts(WM_StopWallpaperTimer, 0);
  EXPECT_EQ(Period(WM_ChangeWallpaper), 0u);
  EXPECT_EQ(Watcher.WallpaperChangeTime, 0);
}

TEST_F(WatcherTimers, WithoutAWallpaperTimeNoWallpaperTimerRuns) {
  Create();
  EXPECT_EQ(Period(WM_ChangeWallpaper), 0u);
}

TEST_F(WatcherTimers, TheStateNotificationsArmTheirTimersWithTheirPeriods) {
  Create();
  // The manual clock is not advanced in this test, so no timer comes due and each period is read
  // just as the notification armed it.
  PhonePosts(WM_ReminderActive, 0);
  EXPECT_EQ(Period(WM_RecountReminders), 1000u);
  PhonePosts(WM_AppointmentsChanged, 0);
  EXPECT_EQ(Period(WM_RefreshAppointments), 3000u);
  // The e-mail preview: 3000 ms when the count rose, 500 ms when it did not, none at 0.
  Watcher.LockNotification = 1;
  PhonePosts(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 2);
  EXPECT_EQ(Period(WM_EmailPreviewDelay), 3000u);
  // The same count again is no rise, so the running 3000 ms timer is replaced by one of 500 ms.
  PhonePosts(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 2);
  EXPECT_EQ(Period(WM_EmailPreviewDelay), 500u);
  PhonePosts(WM_CHANGE_MESSAGINGTOTALEMAILUNREAD, 0);
  EXPECT_EQ(Period(WM_EmailPreviewDelay), 0u);
  // A counter while the display is off keeps the phone awake for 5000 ms.
  EXPECT_EQ(Period(WM_StopUnattendedLater), 0u);
  Watcher.DisplayOff = 1;
  PhonePosts(WM_CHANGE_MESSAGINGSMSUNREAD, 1);
  EXPECT_EQ(Period(WM_StopUnattendedLater), 5000u);
}

TEST_F(WatcherTimers, EachHandlerStopsItsOwnTimer) {
  Create();
  const UINT_PTR kOwnStop[] = {WM_RestartSlideHidden, WM_UnknownCallerTimeout, WM_TapiReInitialize,
                               WM_TurnOnHookLater,    WM_ManilaReopened,       WM_RecountReminders,
                               WM_EmailPreviewDelay,  WM_SleepTimerExpired,    WM_StopUnattendedLater,
                               WM_IncomingSearch};
  for (UINT_PTR id : kOwnStop) {
    // A timer set this way repeats until it is killed. The 1000 ms run below brings its first
    // tick, so a timer still running afterwards was not stopped by its handler.
    SetTimer(watcher, id, 1000, nullptr);
    platform::RunFor(1000);
    EXPECT_FALSE(platform::TimerRuns(watcher, id)) << id;
  }
}

TEST_F(WatcherTimers, WhileThePhoneSynchronisesTheEmailPreviewWaits) {
  Create();
  Watcher.Syncing = 1;
  SetTimer(watcher, WM_EmailPreviewDelay, 500, nullptr);
  // Three periods of 500 ms pass with the timer still there; after Syncing is cleared, one more is
  // enough to end it.
  platform::RunFor(1500);
  EXPECT_EQ(Period(WM_EmailPreviewDelay), 500u);
  Watcher.Syncing = 0;
  platform::RunFor(500);
  EXPECT_EQ(Period(WM_EmailPreviewDelay), 0u);
}

TEST_F(WatcherTimers, TheWakeRulesCheckComesBackWhileTheSynchronisationHoldsUnattendedMode) {
  Watcher.OsMajor = 5;
  Create();
  Watcher.DisplayOff = 1;
  Watcher.Syncing = 1;
  Watcher.UnattendedOn = 1;
  SetTimer(watcher, WM_StopUnattendedLater, 5000, nullptr);
  // The first check finds the synchronisation still on and keeps its 5000 ms timer; the second,
  // after Syncing is cleared, ends both the timer and unattended mode.
  platform::RunFor(5000);
  EXPECT_EQ(Period(WM_StopUnattendedLater), 5000u);
  Watcher.Syncing = 0;
  platform::RunFor(5000);
  EXPECT_EQ(Period(WM_StopUnattendedLater), 0u);
  EXPECT_EQ(Watcher.UnattendedOn, 0);
}

TEST_F(WatcherTimers, TheSleepTimersEndSwitchesThePhoneOffThroughKeloWhileTheDisplayIsOn) {
  Watcher.AutoStart = 0;
  Create();
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  SetTimer(watcher, WM_SleepTimerExpired, 2000, nullptr);
  platform::RunFor(2000);
  EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x8005 0x0"), std::string::npos)
      << phone.CtlOk({"received", "Kelo"});
}

}  // namespace
