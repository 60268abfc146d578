// Reaching Kelo: the kept window, posts with the display-off flag, and waking or starting
// it — once while a start is pending, hidden or shown, and not during a call.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/call_tests.h"
#include "watcher/slide_access.h"
#include "watcher/slide_wake.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"
#include "watcher/watcher_window.h"

namespace {

using watcher_tests::WatcherPhone;

using testing_support::Count;

class SlideWake : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000);
    phone.MakeFile("\\Program Files\\Kelo\\kelo.exe");
    wcsncpy16(Watcher.KeloPath, u"\\Program Files\\Kelo\\kelo.exe");
    RegisterWatcherClass(nullptr);
    ASSERT_TRUE(CreateWatcherWindow(nullptr));
  }
  void TearDown() override { watcher_tests::EndWatcherWindowHere(); }
  static void wcsncpy16(WCHAR* dst, const char16_t* src) {
    std::u16string s = src;
    std::copy(s.begin(), s.end(), dst);
    dst[s.size()] = 0;
  }
  std::string KeloStarts() { return phone.Trace("start"); }
  WatcherPhone phone;
};

TEST_F(SlideWake, TheKeptWindowStaysUntilItIsGone) {
  FindSlideWnd();
  EXPECT_EQ(Watcher.KeloWindow.load(), nullptr);
  EXPECT_EQ(PostToSlide(WM_LockNow, 0), 0);
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  HWND kelo = FindWindowW(u"Kelo", u"Kelo");
  FindSlideWnd();
  EXPECT_EQ(Watcher.KeloWindow.load(), kelo);
  // A second window of the class is not looked for while the first lives.
  phone.CtlOk({"window", "close", "Kelo"});
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  FindSlideWnd();
  EXPECT_NE(Watcher.KeloWindow.load(), kelo);
  EXPECT_EQ(Watcher.KeloWindow.load(), FindWindowW(u"Kelo", u"Kelo"));
}

TEST_F(SlideWake, PostsCarryTheDisplayOffFlagAndSendsZero) {
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  Watcher.DisplayOff = 1;
  EXPECT_EQ(PostToSlide(WM_LOCK_PASSWORD, 0), 1);
  Watcher.DisplayOff = 0;
  EXPECT_EQ(PostToSlide(WM_LockNow, 3), 1);
  SendToSlide(WM_ResetLockScreen, 0);
  std::string got = phone.CtlOk({"received", "Kelo"});
  EXPECT_NE(got.find("post 0x8052 0x0 0x1"), std::string::npos) << got;
  EXPECT_NE(got.find("post 0x8035 0x3 0x0"), std::string::npos) << got;
  EXPECT_NE(got.find("send 0x804B 0x0 0x0"), std::string::npos) << got;
}

TEST_F(SlideWake, HiddenStartPassesHideAndClearsTheLock) {
  Watcher.Locked = 1;
  WakeSlide(0, 1);
  EXPECT_EQ(Count(KeloStarts(), "\\Program Files\\Kelo\\kelo.exe \"-hide\" show=0"), 1) << KeloStarts();
  EXPECT_EQ(Watcher.Locked.load(), 0);
  EXPECT_EQ(Watcher.StartPending.load(), 1);
}

TEST_F(SlideWake, AShownStartHasNoParametersAndKeepsTheLock) {
  Watcher.Locked = 1;
  WakeSlide(0, 0);
  EXPECT_EQ(Count(KeloStarts(), "\\Program Files\\Kelo\\kelo.exe \"\" show=1"), 1) << KeloStarts();
  EXPECT_EQ(Watcher.Locked.load(), 1);
}

TEST_F(SlideWake, TwoWakeUpsWhileAStartIsPendingStartKeloOnce) {
  WakeSlide(0, 1);
  platform::RunFor(500);
  WakeSlide(0, 1);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe \"-hide\""), 1) << KeloStarts();
  // WM_StartPendingTimeout, 1000 ms after the start, allows the next one.
  platform::RunFor(600);
  EXPECT_EQ(Watcher.StartPending.load(), 0);
  WakeSlide(0, 1);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe \"-hide\""), 2) << KeloStarts();
}

TEST_F(SlideWake, DuringACallOnlyAHiddenStartHappens) {
  phone.CtlOk({"reg", "set", "HKLM\\System\\State\\Phone", "Active Call Count", "dword", "1"});
  EXPECT_EQ(IsCallActive(), 1);
  WakeSlide(0, 0);
  WakeSlide(1, 0);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe"), 0) << KeloStarts();
  WakeSlide(0, 1);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe \"-hide\""), 1) << KeloStarts();
}

TEST_F(SlideWake, CallTestsReadTheLineStateAndThePhone) {
  EXPECT_EQ(IsCallActive(), 0);
  EXPECT_EQ(IsCallOnHold(), 0);
  for (auto* flag : {&Watcher.Incoming, &Watcher.Dialing, &Watcher.Talking}) {
    *flag = 1;
    EXPECT_EQ(IsCallActive(), 1);
    *flag = 0;
  }
  phone.CtlOk({"reg", "set", "HKLM\\System\\State\\Phone", "Status", "dword", "16384"});
  EXPECT_EQ(IsCallOnHold(), 1);
  EXPECT_EQ(IsTalkingOrOnHold(), 1);
  phone.CtlOk({"reg", "set", "HKLM\\System\\State\\Phone", "Status", "dword", "16383"});
  EXPECT_EQ(IsCallOnHold(), 0);
  Watcher.Talking = 1;
  EXPECT_EQ(IsTalkingOrOnHold(), 1);
}

TEST_F(SlideWake, WhileLockedWithKeloInFrontNothingChanges) {
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  phone.CtlOk({"window", "front", "Kelo"});
  FindSlideWnd();
  Watcher.Locked = 1;
  std::string before = phone.Trace("post");
  WakeSlide(1, 0);
  EXPECT_EQ(phone.Trace("post"), before);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe"), 0);
  // Another window in front: Kelo is shown and asked to come forward.
  phone.CtlOk({"stub-window", "Other", "Other"});
  phone.CtlOk({"window", "front", "Other"});
  WakeSlide(1, 0);
  EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x0007 0x1 0x0"), std::string::npos);
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe"), 0);
}

TEST_F(SlideWake, ARunningKeloIsBroughtToTheFrontInsteadOfStarted) {
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  WakeSlide(0, 1);
  EXPECT_EQ(GetForegroundWindow(), FindWindowW(u"Kelo", u"Kelo"));
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe"), 0);
}

TEST_F(SlideWake, AKeloThatEndedWhileLockedIsStartedAgainShown) {
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  FindSlideWnd();
  HWND gone = Watcher.KeloWindow;
  ASSERT_NE(gone, nullptr);
  Watcher.Locked = 1;
  phone.CtlOk({"window", "close", "Kelo"});
  // The kept handle is no longer a window: Kelo is not taken for locked, and it is started.
  WakeSlide(1, 0);
  EXPECT_EQ(Watcher.KeloWindow.load(), nullptr);
  EXPECT_EQ(Count(KeloStarts(), "\\Program Files\\Kelo\\kelo.exe \"\" show=1"), 1) << KeloStarts();
  EXPECT_EQ(Watcher.Locked.load(), 1);
}

TEST_F(SlideWake, TwoThreadsWakingAtOnceStartKeloOnce) {
  std::thread other([] { WakeSlide(0, 1); });
  WakeSlide(0, 1);
  other.join();
  EXPECT_EQ(Count(KeloStarts(), "kelo.exe \"-hide\""), 1) << KeloStarts();
}

}  // namespace
