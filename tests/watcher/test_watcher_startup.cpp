// The watcher's start as the single instance: the boot rule, how Kelo is started, the end
// at once without kelo.exe, the settings the start reads, and the way down again.
#include <gtest/gtest.h>

#include <string>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "messages/named_events.h"
#include "messages/program_names.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/watcher_shutdown.h"
#include "watcher/watcher_startup.h"
#include "watcher/watcher_state.h"
#include "watcher/worker_threads.h"

namespace {

using watcher_tests::WatcherPhone;

constexpr const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";
constexpr const char* kLog = "\\Program Files\\Kelo\\Pexo2.log";
constexpr const char* kConfig = "HKCU\\Software\\Dovra\\Kelo";

using testing_support::Count;

TEST(BootStart, IsAStartInTheFirstMinuteAfterBoot) {
  EXPECT_TRUE(IsBootStart(0));
  EXPECT_TRUE(IsBootStart(59999));
  EXPECT_FALSE(IsBootStart(60000));
  EXPECT_FALSE(IsBootStart(0xFFFFFFFFu));  // unsigned: a wrapped tick count is no boot start
}

class WatcherStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.MakeFile(kKelo);
    // A phone the system ran on before: no first-run notice.
    phone.CtlOk({"reg", "set", kConfig, "AutoStart", "binary", "01"});
    // One class table per process: each start registers the class anew.
    UnregisterClassW(kWatcherWindowName, nullptr);
  }
  void TearDown() override {
    if (IsWindow(Watcher.OwnWindow)) DestroyWindow(Watcher.OwnWindow);
    CloseLogFile(&ProgramLog);
  }
  // Starts on the manual clock at `tick`.
  bool Start(DWORD tick, const char16_t* commandLine = u"") {
    platform::clock::UseManualClock(tick);
    return StartWatcher(nullptr, commandLine);
  }
  std::string Starts() { return phone.Trace("start"); }
  std::string Log() { return phone.ReadLog(kLog); }
  WatcherPhone phone;
};

TEST_F(WatcherStart, ANormalStartStartsKeloHiddenAndLogsTheBootTick) {
  ASSERT_TRUE(Start(70000));
  HWND own = Watcher.OwnWindow;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(FindWindowW(u"Pexo2", u"Pexo2"), own);
  EXPECT_FALSE(IsWindowVisible(own));
  EXPECT_EQ(Count(Starts(), "kelo.exe \"-hide\" show=0"), 1) << Starts();
  std::string log = Log();
  EXPECT_NE(log.find(platform::Utf16ToUtf8(kWatcherVersion)), std::string::npos) << log;
  EXPECT_NE(log.find("Boot Tick 70000"), std::string::npos) << log;
  // The sleep timer's events exist for the whole run.
  HANDLE notify = OpenEventW(EVENT_ALL_ACCESS, FALSE, kSleepTimerEventName);
  HANDLE stop = OpenEventW(EVENT_ALL_ACCESS, FALSE, kSleepTimerStopEventName);
  EXPECT_NE(notify, nullptr);
  EXPECT_NE(stop, nullptr);
  CloseHandle(notify);
  CloseHandle(stop);
}

TEST_F(WatcherStart, ABootStartWithThePinLockAsksForThePinAfterTheDelay) {
  phone.CtlOk({"reg", "set", kConfig, "PasswordLock", "binary", "01"});
  phone.CtlOk({"reg", "set", kConfig, "DelayBootUpMS", "dword", "300"});
  ASSERT_TRUE(Start(59999));
  EXPECT_EQ(Count(Starts(), "kelo.exe"), 0) << Starts();
  platform::RunFor(299);
  EXPECT_EQ(Count(Starts(), "kelo.exe"), 0) << Starts();
  platform::RunFor(1);
  // WM_BootLock: Kelo is woken (started visible) and the lock is marked.
  EXPECT_EQ(Count(Starts(), "kelo.exe \"\" show=1"), 1) << Starts();
  // The PIN request is repeated until Kelo's window takes it.
  platform::RunFor(1000);
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  platform::RunFor(1000);
  platform::RunFor(3000);
  EXPECT_EQ(Count(phone.CtlOk({"received", "Kelo"}), "post 0x8052 0x0 0x0"), 1);
}

TEST_F(WatcherStart, AStartAfterTheFirstMinuteIsNoBootStart) {
  phone.CtlOk({"reg", "set", kConfig, "PasswordLock", "binary", "01"});
  ASSERT_TRUE(Start(60000));
  EXPECT_EQ(Count(Starts(), "kelo.exe \"-hide\" show=0"), 1) << Starts();
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  platform::RunFor(10000);
  EXPECT_EQ(phone.CtlOk({"received", "Kelo"}).find("0x8052"), std::string::npos);
}

TEST_F(WatcherStart, ShowStartsKeloAtOnceEvenOnABootStartWithThePinLock) {
  phone.CtlOk({"reg", "set", kConfig, "PasswordLock", "binary", "01"});
  ASSERT_TRUE(Start(1000, u"-SHOW"));
  EXPECT_EQ(Count(Starts(), "kelo.exe \"\" show=1"), 1) << Starts();
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  platform::RunFor(10000);
  EXPECT_EQ(phone.CtlOk({"received", "Kelo"}).find("0x8052"), std::string::npos);
}

TEST_F(WatcherStart, WithoutKeloTheWatcherEndsAtOnceWithoutAWindow) {
  phone.RemoveFile(kKelo);
  EXPECT_FALSE(Start(1000));
  EXPECT_EQ(Watcher.OwnWindow.load(), nullptr);
  EXPECT_EQ(FindWindowW(u"Pexo2", nullptr), nullptr);
  EXPECT_EQ(Starts(), "");
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), "");
  CloseLogFile(&ProgramLog);
  std::string log = Log();
  EXPECT_NE(log.find(platform::Utf16ToUtf8(kWatcherVersion)), std::string::npos) << log;
  EXPECT_EQ(log.find("Boot Tick"), std::string::npos) << log;
}

TEST_F(WatcherStart, ClosingWithoutNoticeEndsTheLoopAndCleansUp) {
  phone.CtlOk({"reg", "set", kConfig, "DebugOn", "binary", "01"});
  ASSERT_TRUE(Start(70000));
  HWND own = Watcher.OwnWindow;
  ASSERT_NE(Watcher.ToneDoneEvent.load(), nullptr);
  ASSERT_TRUE(PostMessageW(own, WM_CLOSE, 0, 0));
  RunWatcherLoop();  // returns at the quit message
  EXPECT_FALSE(IsWindow(own));
  EXPECT_EQ(Watcher.ToneDoneEvent.load(), nullptr);
  CleanUpWatcher();
  EXPECT_EQ(Watcher.SleepTimerEvent.load(), nullptr);
  EXPECT_EQ(Watcher.SleepTimerStopEvent.load(), nullptr);
  std::string log = Log();
  size_t close = log.find("Close Message 0"), destroy = log.find("WM_DESTROY"), end = log.find("WM_DESTROY end"),
         quit = log.find("quit");
  ASSERT_NE(close, std::string::npos) << log;
  EXPECT_LT(close, destroy);
  EXPECT_LT(destroy, end);
  EXPECT_LT(end, quit);
  EXPECT_EQ(phone.CtlOk({"messageboxes"}), "");
}

TEST_F(WatcherStart, ClosingWithTheNoticeShowsItAndEndsTwoSecondsLater) {
  phone.CtlOk({"msgbox", "policy", "hold"});
  ASSERT_TRUE(Start(70000));
  HWND own = Watcher.OwnWindow;
  ASSERT_TRUE(PostMessageW(own, WM_CLOSE, 1, 0));
  // Nobody answers the box: the watcher closes it and itself after 2000 ms.
  RunWatcherLoop();
  EXPECT_FALSE(IsWindow(own));
  // The shutdown waits at most its bounded times for the appointment thread and the power
  // thread to end (real threads: one that has not ended at the moment of its wait makes the
  // manual clock take that whole wait at once).
  EXPECT_GE(GetTickCount(), 72000u);
  EXPECT_LE(GetTickCount(), 72000u + kAppointmentThreadStopMs + kPowerThreadStopMs);
  std::string boxes = phone.CtlOk({"messageboxes"});
  EXPECT_NE(boxes.find("caption=\"Pexo2 Message\" text=\"Pexo2 & Kelo are closing...\""), std::string::npos)
      << boxes;
  EXPECT_NE(boxes.find("answered=1"), std::string::npos) << boxes;  // closed by WM_CLOSE as its OK button
  EXPECT_EQ(FindWindowW(u"Dialog", u"Pexo2 Message"), nullptr);
}

HANDLE g_never = nullptr;  // an event nobody sets

DWORD StubbornWorker(LPVOID) {
  WaitForSingleObject(g_never, INFINITE);
  return 0;
}

TEST_F(WatcherStart, DestructionStopsWorkersThatDoNotEndAfterTheirBoundedWaits) {
  phone.CtlOk({"reg", "set", kConfig, "DebugOn", "binary", "01"});
  ASSERT_TRUE(Start(70000));
  g_never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(StartWorkerThread(&Watcher.PowerThread, &Watcher.PowerStopEvent, StubbornWorker, nullptr));
  ASSERT_TRUE(
      StartWorkerThread(&Watcher.AppointmentThread, &Watcher.AppointmentStopEvent, StubbornWorker, nullptr));
  ASSERT_TRUE(PostMessageW(Watcher.OwnWindow, WM_CLOSE, 0, 0));
  RunWatcherLoop();
  // 300 ms for the power thread, 500 ms for the appointment thread, then the window is gone.
  EXPECT_EQ(GetTickCount(), 70000u + kPowerThreadStopMs + kAppointmentThreadStopMs);
  EXPECT_EQ(Watcher.PowerThread.load(), nullptr);
  EXPECT_EQ(Watcher.AppointmentStopEvent.load(), nullptr);
  CleanUpWatcher();
  std::string log = Log();
  EXPECT_NE(log.find("power thread did not end"), std::string::npos) << log;
  EXPECT_NE(log.find("appointment thread did not end"), std::string::npos) << log;
  CloseHandle(g_never);
}

}  // namespace
