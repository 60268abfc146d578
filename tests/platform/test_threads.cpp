// Threads: the handle signalled at the end, exit codes, ExitThread, the cooperative
// stop of TerminateThread and parking, suspended starts, priorities.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "tests/support/eventually.h"

namespace {

using testing_support::Eventually;

// Runs threads through the Win32-style calls and checks what their handles, exit codes and
// priorities report. A test brings its thread to a known point through shared atomics or an event,
// acts on the handle from outside, then reads the wait result and the code. Gate is one such
// meeting point: the thread publishes its id, blocks on the manual-reset event and sets `after`
// once it is past the wait. Polling for a waiter matters because a return from CreateThread says
// nothing about how far the thread has got. A context handed to a thread that will be parked is
// allocated and left alone, since that thread still holds the pointer.
struct Gate {
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<DWORD> token{0};
  std::atomic<bool> after{false};
  // Closes the event, so a gate may go out of scope once its thread has left the wait and made its
  // last store to `after`.
  ~Gate() { CloseHandle(release); }
};

DWORD WaitAtGateThenReturn42(LPVOID p) {
  auto* g = static_cast<Gate*>(p);
  // Stored before the wait, so a test that sees one waiter on the event can also read the token.
  g->token = platform::threads::CurrentThreadToken();
  WaitForSingleObject(g->release, INFINITE);
  g->after = true;
  return 42;
}

TEST(Threads, HandleIsSignalledAtTheEndWithTheExitCode) {
  Gate gate;
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, WaitAtGateThenReturn42, &gate, 0, &id);
  ASSERT_NE(h, nullptr);
  // One waiter means the thread has stored its token and is blocked, so the checks below cannot
  // race with its start or its end.
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(gate.release) == 1; }));
  EXPECT_EQ(gate.token.load(), id);
  EXPECT_NE(id, platform::threads::CurrentThreadToken());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A zero timeout turns the wait into a poll: WAIT_TIMEOUT says the handle is not signalled yet,
  // in agreement with STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));

  SetEvent(gate.release);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(gate.after);
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 42u);
  // A thread's handle stays signalled.
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(h));
}

TEST(Threads, IdsAreDistinctAndStable) {
  DWORD a = platform::threads::CurrentThreadToken();
  EXPECT_NE(a, 0u);
  EXPECT_EQ(platform::threads::CurrentThreadToken(), a);
  std::atomic<DWORD> other{0};
  // A plain std::thread gets a token too, not just one from CreateThread. The join completes the
  // store before `other` is read.
  std::thread([&] { other = platform::threads::CurrentThreadToken(); }).join();
  EXPECT_NE(other.load(), 0u);
  EXPECT_NE(other.load(), a);
}

// The destructor runs if the stack is unwound, so the flag tells a real unwind from a thread that
// was simply cut off.
struct Unwound {
  std::atomic<bool>* flag;
  ~Unwound() { *flag = true; }
};
std::atomic<bool> g_unwound{false};
std::atomic<bool> g_pastExit{false};

// Sits in a function of its own so that the exit has to leave a frame before it reaches the guard
// in the caller.
void DeepExit() { ExitThread(7); }

DWORD ExitsFromInside(LPVOID) {
  Unwound guard{&g_unwound};
  DeepExit();
  // Reached if ExitThread came back to its caller; the thread would then also end with code 1
  // instead of 7.
  g_pastExit = true;
  return 1;
}

TEST(Threads, ExitThreadEndsWithItsCodeAndUnwinds) {
  HANDLE h = CreateThread(nullptr, 0, ExitsFromInside, nullptr, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(g_unwound);
  EXPECT_FALSE(g_pastExit);
  CloseHandle(h);
}

TEST(Threads, TerminateStopsAWaitingThreadAndParksIt) {
  // Auto-reset, so a successful wait uses up the set. That lets the test find out below whether
  // the stopped thread took it.
  HANDLE autoEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  struct Ctx {
    HANDLE event;
    std::atomic<bool> after{false};
  };
  Ctx& ctx = *new Ctx();  // left to the parked thread
  ctx.event = autoEvent;
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* c = static_cast<Ctx*>(p);
        WaitForSingleObject(c->event, INFINITE);
        c->after = true;
        return 0;
      },
      &ctx, 0, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(autoEvent) == 1; }));

  // The thread is blocked in a platform wait here, the place where a stop takes hold. Its own
  // `return 0` must not replace the code given now.
  EXPECT_TRUE(TerminateThread(h, 0xFFFFFFFFu));
  // The handle is signalled with the code at once.
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 0xFFFFFFFFu);
  // The stopped thread no longer counts as a waiter and takes nothing: the set stays.
  EXPECT_EQ(platform::events::WaitersOn(autoEvent), 0u);
  SetEvent(autoEvent);
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
  EXPECT_FALSE(ctx.after);
  // A second terminate changes nothing.
  EXPECT_TRUE(TerminateThread(h, 5));
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 0xFFFFFFFFu);
  CloseHandle(h);
  CloseHandle(autoEvent);
}

// Handshake between test and thread: `started` and `go` order the steps, while `sawStop` and
// `pastSleep` record how far the thread came.
struct Worker {
  std::atomic<bool> started{false};
  std::atomic<bool> go{false};
  std::atomic<bool> sawStop{false};
  std::atomic<bool> pastSleep{false};
};

DWORD WorkerLoop(LPVOID p) {
  auto* w = static_cast<Worker*>(p);
  // The loop after this yields instead of sleeping or waiting on an event: a platform wait would
  // park the stopped thread before it could ask about the stop.
  w->started = true;
  while (!w->go.load()) std::this_thread::yield();
  w->sawStop = ThreadStopRequested();
  Sleep(1);  // the next platform wait parks it
  w->pastSleep = true;
  return 0;
}

TEST(Threads, StopRequestedIsSeenByTheThreadAndItParksInSleep) {
  Worker& w = *new Worker();  // left to the parked thread
  // Asked on the test thread, which nobody has stopped; the request belongs to the thread that was
  // terminated.
  EXPECT_FALSE(ThreadStopRequested());
  HANDLE h = CreateThread(nullptr, 0, WorkerLoop, &w, 0, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(Eventually([&] { return w.started.load(); }));
  EXPECT_FALSE(w.sawStop);
  // The stop is requested while the thread still spins on `go`, so the request is in place when it
  // looks.
  EXPECT_TRUE(TerminateThread(h, 3));
  w.go = true;
  // Polls the flag, because the handle can be signalled by the terminate itself and would not show
  // that the thread has looked.
  ASSERT_TRUE(Eventually([&] { return w.sawStop.load(); }));
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 3u);
  EXPECT_FALSE(w.pastSleep);
  CloseHandle(h);
}

TEST(Threads, AThreadStoppedBeforeItsStartNeverRuns) {
  // Static, so the lambda can use it without a capture; a lambda with captures does not convert to
  // the function pointer that CreateThread takes. It outlives the call, hence the reset below.
  static std::atomic<bool> ran;
  ran = false;
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        ran = true;
        return 0;
      },
      nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(TerminateThread(h, 4));
  // Returns the suspend count from before the call, 1, although the thread was already stopped.
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 4u);
  EXPECT_FALSE(ran);
  CloseHandle(h);
}

TEST(Threads, TerminateOfAnEndedThreadKeepsItsCode) {
  HANDLE h = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 9; }, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  // Succeeds on a thread that has ended, but the code stays the 9 it returned, not 1.
  EXPECT_TRUE(TerminateThread(h, 1));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(h, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(h);
}

TEST(Threads, SuspendedUntilResumed) {
  static std::atomic<bool> ran;
  ran = false;
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        ran = true;
        return 11;
      },
      nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(h, nullptr);
  // A suspended thread counts as not ended, so its handle is unsignalled and the poll times out.
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_FALSE(ran);
  EXPECT_EQ(ResumeThread(h), 1u);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ran);
  // After the thread has ended there is no suspension left to undo, and the previous count
  // reported is 0.
  EXPECT_EQ(ResumeThread(h), 0u);
  CloseHandle(h);
}

TEST(Threads, Priorities) {
  Gate gate;
  HANDLE h = CreateThread(nullptr, 0, WaitAtGateThenReturn42, &gate, 0, nullptr);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(h, THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_HIGHEST);
  // Cleared first, so the error read below must come from the refused call.
  SetLastError(0);
  EXPECT_FALSE(SetThreadPriority(h, 8));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Like 8 above, -1 is refused, and the read that follows shows the earlier HIGHEST still in
  // force.
  EXPECT_FALSE(SetThreadPriority(h, -1));
  EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_HIGHEST);

  // The calling thread through its pseudo handle.
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_BELOW_NORMAL);
  // The test thread goes on to run other tests, so its priority is put back to normal.
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);

  SetEvent(gate.release);
  // The thread must be finished before `gate` is destroyed at the end of the test, as it still
  // writes to it after the wait.
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
}

TEST(Threads, BadHandlesAndArguments) {
  HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FFFF000));
  DWORD code;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(bogus, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(TerminateThread(bogus, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetThreadPriority(bogus), THREAD_PRIORITY_ERROR_RETURN);
  EXPECT_FALSE(SetThreadPriority(bogus, 3));
  // A failed resume needs a value apart from 0, which is a valid previous count.
  EXPECT_EQ(ResumeThread(bogus), 0xFFFFFFFFu);
  // An event is not a thread.
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(GetExitCodeThread(e, &code));
  EXPECT_FALSE(TerminateThread(e, 0));
  CloseHandle(e);
  // The main thread is never stopped.
  EXPECT_FALSE(TerminateThread(GetCurrentThread(), 0));
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Threads, ClosingTheHandleOfARunningThreadIsHarmless) {
  Gate gate;  // the thread touches it no more once `after` is set
  HANDLE h = CreateThread(nullptr, 0, WaitAtGateThenReturn42, &gate, 0, nullptr);
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(gate.release) == 1; }));
  // With the handle gone the end can no longer be waited for, so the test follows the thread
  // through the gate instead.
  EXPECT_TRUE(CloseHandle(h));
  SetEvent(gate.release);
  EXPECT_TRUE(Eventually([&] { return gate.after.load(); }));
}

TEST(Threads, SleepOnTheManualClockAdvancesItAtOnce) {
  platform::clock::UseManualClock(5000);
  Sleep(750);
  // The sleep moves the clock instead of blocking: 5000 + 750 = 5750.
  EXPECT_EQ(GetTickCount(), 5750u);
  HANDLE h = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        Sleep(2000);
        return 0;
      },
      nullptr, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
  // The clock is shared between threads: the 2000 ms slept by the other thread show up here, 5750
  // + 2000 = 7750.
  EXPECT_EQ(GetTickCount(), 7750u);
  CloseHandle(h);
  // Back to real time, so that later tests do not run on the stopped clock.
  platform::clock::UseRealClock();
}

}  // namespace
