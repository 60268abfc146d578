// The watcher's worker threads: started with their stop event, stopped by setting it, and
// stopped cooperatively when they do not end within the bounded wait.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/watcher_state.h"
#include "watcher/worker_threads.h"

namespace {

using watcher_tests::WatcherPhone;

WatcherHandle g_stop{nullptr};
HANDLE g_never = nullptr;  // an event nobody sets
std::atomic<int> g_ended{0};
std::atomic<int> g_stopped{0};

// Waits for its stop event and ends.
DWORD ObedientWorker(LPVOID) {
  WaitForSingleObject(g_stop.load(), INFINITE);
  g_ended = 1;
  return 0;
}

// Busy elsewhere: never looks at its stop event.
DWORD StubbornWorker(LPVOID) {
  WaitForSingleObject(g_never, INFINITE);
  g_stopped = 1;
  return 0;
}

class WorkerThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    g_ended = 0;
    g_stopped = 0;
    g_never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  void TearDown() override { CloseHandle(g_never); }
  WatcherPhone phone;
};

TEST_F(WorkerThreads, AWorkerThatWaitsForItsStopEndsWithinTheWait) {
  WatcherHandle thread{nullptr};
  ASSERT_TRUE(StartWorkerThread(&thread, &g_stop, ObedientWorker, nullptr));
  ASSERT_NE(thread.load(), nullptr);
  ASSERT_NE(g_stop.load(), nullptr);
  EXPECT_TRUE(StopWorkerThread(&thread, &g_stop, 5000, u"obedient"));
  EXPECT_EQ(g_ended.load(), 1);
  EXPECT_EQ(thread.load(), nullptr);
  EXPECT_EQ(g_stop.load(), nullptr);
}

TEST_F(WorkerThreads, AWorkerThatDoesNotEndIsStoppedAfterTheBoundedWait) {
  platform::clock::UseManualClock(1000);
  WatcherHandle thread{nullptr};
  ASSERT_TRUE(StartWorkerThread(&thread, &g_stop, StubbornWorker, nullptr));
  EXPECT_FALSE(StopWorkerThread(&thread, &g_stop, 300, u"stubborn"));
  EXPECT_EQ(GetTickCount(), 1300u);  // the whole bounded wait, and no more
  EXPECT_EQ(thread.load(), nullptr);
  EXPECT_EQ(g_stop.load(), nullptr);
  EXPECT_EQ(g_stopped.load(), 0);
}

TEST_F(WorkerThreads, NothingToStopIsNoFailure) {
  WatcherHandle thread{nullptr}, event{nullptr};
  EXPECT_TRUE(StopWorkerThread(&thread, &event, 300, u"none"));
  EXPECT_TRUE(StopWorkerThread(nullptr, nullptr, 300, u"none"));
  EXPECT_FALSE(StartWorkerThread(&thread, &event, nullptr, nullptr));
}

}  // namespace
