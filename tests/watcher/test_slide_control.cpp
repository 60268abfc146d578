// The watcher's actions on Kelo and the music player: the caller screen once per call (and
// Kelo started shown for it when it does not run, even during the call), locking at once,
// the delayed wake after a reminder, the start after the phone went unattended, the music
// player paused and closed, the battery handed on, the task bar moved once, and unattended
// mode requested only where the system has it.
#include <gtest/gtest.h>

#include <string>

#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/battery_broadcast.h"
#include "watcher/client_table.h"
#include "watcher/fenu_control.h"
#include "watcher/slide_access.h"
#include "watcher/slide_control.h"
#include "watcher/task_bar.h"
#include "watcher/unattended_mode.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using testing_support::Count;
using watcher_tests::WatcherPhone;

const std::string kFenuKey = "HKCU\\Software\\Dovra\\Fenu";

class SlideControl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
    phone.MakeFile("\\Program Files\\Kelo\\kelo.exe");
    std::u16string path = u"\\Program Files\\Kelo\\kelo.exe";
    std::copy(path.begin(), path.end(), Watcher.KeloPath);
    ASSERT_NE(watcher_tests::CreateWatcherWindowHere(), nullptr);
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  HWND StubKelo() {
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    FindSlideWnd();
    return Watcher.KeloWindow;
  }
  std::string ToKelo() { return phone.CtlOk({"received", "Kelo"}); }
  std::string ToFenu() { return phone.CtlOk({"received", "Fenu"}); }
  std::string Starts() { return phone.Trace("start"); }

  WatcherPhone phone;
};

TEST_F(SlideControl, TheCallerScreenIsAskedForOncePerCallAndKeloMadeTopmost) {
  HWND kelo = StubKelo();
  Watcher.CallType = 1;
  RunCaller(1);
  RunCaller(1);
  EXPECT_EQ(Count(ToKelo(), "post 0x8021"), 1) << ToKelo();
  EXPECT_EQ(Watcher.CallerShown.load(), 1);
  EXPECT_EQ(Watcher.CallerPending.load(), 1);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(kelo, GWL_EXSTYLE)), 0x60000008u);
}

TEST_F(SlideControl, WithoutKeloTheCallerScreenStartsItShownDuringTheCall) {
  Watcher.Incoming = 1;
  RunCaller(1);
  EXPECT_EQ(Count(Starts(), "\\Program Files\\Kelo\\kelo.exe \"\" show=1"), 1) << Starts();
  EXPECT_EQ(Watcher.CallerShown.load(), 0);  // Kelo asks for the caller once it runs
  // The pending start holds back a second one.
  RunCaller(1);
  EXPECT_EQ(Count(Starts(), "kelo.exe"), 1) << Starts();
}

TEST_F(SlideControl, LockNowWithKeloInFrontDoesNothingElseWakesAndLocks) {
  StubKelo();
  phone.CtlOk({"window", "front", "Kelo"});
  LockNow();
  EXPECT_EQ(ToKelo().find("0x8035"), std::string::npos) << ToKelo();
  phone.CtlOk({"stub-window", "Other", "Other"});
  phone.CtlOk({"window", "front", "Other"});
  LockNow();
  EXPECT_NE(ToKelo().find("post 0x8035 0x0"), std::string::npos) << ToKelo();
  EXPECT_EQ(GetForegroundWindow(), Watcher.KeloWindow.load());
}

TEST_F(SlideControl, TheDelayedWakeAfterAReminderLeavesKeloAloneOnce) {
  StubKelo();
  phone.CtlOk({"stub-window", "Other", "Other"});
  phone.CtlOk({"window", "front", "Other"});
  Watcher.ReminderTick = 5;
  DelayWakeup();
  EXPECT_EQ(Watcher.ReminderTick.load(), 0u);
  EXPECT_NE(GetForegroundWindow(), Watcher.KeloWindow.load());
  DelayWakeup();
  EXPECT_EQ(GetForegroundWindow(), Watcher.KeloWindow.load());
  // Kelo in front now: the next delayed wake only tells it (WM_SETFOCUS 2).
  DelayWakeup();
  EXPECT_NE(ToKelo().find("post 0x0007 0x2 0x0"), std::string::npos) << ToKelo();
}

TEST_F(SlideControl, TheStartAfterUnattendedResetsALockScreenInFront) {
  StubKelo();
  phone.CtlOk({"window", "front", "Kelo"});
  Watcher.DisplayOff = 1;
  Watcher.ReminderTick = 9;
  BGAutoStart();
  std::string got = ToKelo();
  size_t reset = got.find("send 0x804B"), stop = got.find("send 0x8017");
  ASSERT_NE(reset, std::string::npos) << got;
  ASSERT_NE(stop, std::string::npos) << got;
  EXPECT_LT(reset, stop);
  EXPECT_EQ(Watcher.ReminderTick.load(), 0u);
}

TEST_F(SlideControl, TheMusicPlayerIsPausedOnlyWhenItPlaysAndThenClosed) {
  phone.CtlOk({"stub-window", "Fenu", "Fenu"});
  // No title: closed without a command.
  PauseAndCloseFenu();
  EXPECT_EQ(ToFenu().find("0x0111"), std::string::npos) << ToFenu();
  EXPECT_NE(ToFenu().find("post 0x0010"), std::string::npos) << ToFenu();
  // A title and no readable status counts as playing.
  phone.CtlOk({"window", "close", "Fenu"});
  phone.CtlOk({"stub-window", "Fenu", "Fenu"});
  phone.CtlOk({"reg", "set", kFenuKey, "CurrentTitle", "sz", "Song"});
  PauseAndCloseFenu();
  std::string got = ToFenu();
  size_t pause = got.find("post 0x0111 0x12D"), close = got.find("post 0x0010");
  ASSERT_NE(pause, std::string::npos) << got;
  EXPECT_LT(pause, close);
  // Paused already (status 1): only closed.
  phone.CtlOk({"window", "close", "Fenu"});
  phone.CtlOk({"stub-window", "Fenu", "Fenu"});
  phone.CtlOk({"reg", "set", kFenuKey, "Status", "dword", "1"});
  PauseAndCloseFenu();
  EXPECT_EQ(ToFenu().find("0x0111"), std::string::npos) << ToFenu();
}

TEST_F(SlideControl, ThePlayerStartedOverTheLockHidesKeloUntilThePlayerIsInFront) {
  phone.MakeFile("\\Program Files\\Kelo\\fenu.exe");
  std::u16string fenu = u"\\Program Files\\Kelo\\fenu.exe";
  std::copy(fenu.begin(), fenu.end(), Watcher.FenuPath);
  HWND kelo = StubKelo();
  phone.CtlOk({"window", "front", "Kelo"});
  Watcher.Locked = 1;
  WakeFenu();
  EXPECT_EQ(Count(Starts(), "\\Program Files\\Kelo\\fenu.exe \"\" show=1"), 1) << Starts();
  EXPECT_FALSE(IsWindowVisible(kelo));
  phone.CtlOk({"wait-window", "Fenu", "2000"});
  phone.CtlOk({"window", "front", "Fenu"});
  // 8000 ms later the player is in front: Kelo is shown and asked to come forward again.
  platform::RunFor(8100);
  EXPECT_TRUE(IsWindowVisible(kelo));
  EXPECT_NE(ToKelo().find("post 0x0007 0x1 0x0"), std::string::npos) << ToKelo();
  // Headphones gone: the player is closed (not during a call).
  CloseFenu();
  phone.CtlOk({"wait-window", "Fenu", "2000", "--gone"});
}

TEST_F(SlideControl, TheBatteryGoesToKeloAndEveryClient) {
  StubKelo();
  phone.CtlOk({"stub-window", "KeloSettings", "KeloSettings"});
  ASSERT_TRUE(RegisterClient(FindWindowW(u"KeloSettings", u"KeloSettings")));
  Watcher.BatteryPercent = 64;
  Watcher.AcOnline = 1;
  BroadcastBattery();
  EXPECT_NE(ToKelo().find("post 0x8003 0x40 0x1"), std::string::npos) << ToKelo();
  std::string client = phone.CtlOk({"received", "KeloSettings"});
  EXPECT_NE(client.find("post 0x8003 0x40 0x1"), std::string::npos) << client;
}

TEST_F(SlideControl, TheTaskBarMovesOffOnceAndComesBack) {
  ASSERT_NE(Watcher.TaskBar.load(), nullptr);
  int height = Watcher.TaskBarHeight;
  ASSERT_GT(height, 0);
  MoveTaskBarOff();
  RECT r{};
  GetWindowRect(Watcher.TaskBar, &r);
  EXPECT_EQ(r.top, -height);
  EXPECT_EQ(r.right - r.left, 0);
  // Already off: a second move changes nothing.
  MoveTaskBarOff();
  RECT again{};
  GetWindowRect(Watcher.TaskBar, &again);
  EXPECT_EQ(again.top, r.top);
  EXPECT_EQ(again.left, r.left);
  MoveTaskBarBack();
  GetWindowRect(Watcher.TaskBar, &r);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.bottom - r.top, height);
  EXPECT_EQ(r.right - r.left, 480);
}

TEST_F(SlideControl, UnattendedModeIsAskedForOnlyAboveMajorVersionFour) {
  Watcher.OsMajor = 4;
  StartUnattendedMode();
  EXPECT_EQ(Watcher.UnattendedOn.load(), 0);
  EXPECT_EQ(phone.Trace("power-request"), "");
  Watcher.OsMajor = 5;
  StartUnattendedMode();
  StartUnattendedMode();
  EXPECT_EQ(Count(phone.Trace("power-request"), "unattended enter"), 1) << phone.Trace("power-request");
  // Not while the phone synchronises.
  Watcher.Syncing = 1;
  StopUnattendedMode();
  EXPECT_EQ(Watcher.UnattendedOn.load(), 1);
  Watcher.Syncing = 0;
  StopUnattendedMode();
  EXPECT_EQ(Count(phone.Trace("power-request"), "unattended leave"), 1) << phone.Trace("power-request");
}

}  // namespace
