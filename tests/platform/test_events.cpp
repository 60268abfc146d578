// Events and waits inside one process: set, reset, pulses that release only the
// threads waiting at that moment, named events without a device, the lowest
// signalled index of WaitForMultipleObjects, other waitable kinds, the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"
#include "platform/time/clock.h"
#include "tests/support/eventually.h"

namespace {

using testing_support::Eventually;

// Checks events and waits between threads of one process. Signalled polls with a zero timeout, and
// the poll is a real wait: on an auto-reset event a true answer also takes the signal, so the
// number and order of these checks matter. Tests with blocked threads first poll WaitersOn until
// the threads are waiting, then pulse or set, then join. The last tests plug another kind of
// object into the same wait and run timeouts on the manual and the real clock.
bool Signalled(HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

TEST(Events, ManualResetStaysSetUntilReset) {
  // The second argument chooses manual reset and the third the initial state.
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(Signalled(e));
  EXPECT_TRUE(SetEvent(e));
  EXPECT_TRUE(Signalled(e));
  // Asked again because the first check must not have used up a manual-reset signal.
  EXPECT_TRUE(Signalled(e));
  EXPECT_TRUE(ResetEvent(e));
  EXPECT_FALSE(Signalled(e));
  CloseHandle(e);

  HANDLE initiallySet = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  EXPECT_TRUE(Signalled(initiallySet));
  CloseHandle(initiallySet);
}

TEST(Events, AutoResetIsTakenByOneWait) {
  HANDLE e = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_TRUE(Signalled(e));
  EXPECT_FALSE(Signalled(e));
  SetEvent(e);
  SetEvent(e);  // two sets without a wait between are one
  EXPECT_TRUE(Signalled(e));
  EXPECT_FALSE(Signalled(e));
  CloseHandle(e);
}

TEST(Events, PulseWithoutWaiterIsLost) {
  for (BOOL manual : {TRUE, FALSE}) {
    HANDLE e = CreateEventW(nullptr, manual, FALSE, nullptr);
    // The pulse reports success even though nobody was there to receive it.
    EXPECT_TRUE(PulseEvent(e));
    EXPECT_FALSE(Signalled(e)) << manual;
    // A pulse of a set event leaves it reset.
    SetEvent(e);
    PulseEvent(e);
    EXPECT_FALSE(Signalled(e)) << manual;
    CloseHandle(e);
  }
}

// Threads that each wait once on `event` and count their release.
struct Waiters {
  // Set before Start, and closed only after JoinAll, because the threads wait on it.
  HANDLE event;
  std::atomic<int> released{0};
  std::vector<HANDLE> threads;
  // The thread entry, which gets the Waiters itself through p; the object must therefore outlive
  // its threads. Only a wait that ended in WAIT_OBJECT_0 counts as a release.
  static DWORD Run(LPVOID p) {
    auto* w = static_cast<Waiters*>(p);
    DWORD r = WaitForSingleObject(w->event, INFINITE);
    if (r == WAIT_OBJECT_0) ++w->released;
    return r;
  }
  void Start(int n) {
    for (int i = 0; i < n; ++i) threads.push_back(CreateThread(nullptr, 0, Run, this, 0, nullptr));
  }
  // Waits without a limit, so every thread must have been released first or this hangs. Clearing
  // the list keeps the closed handles from being used again.
  void JoinAll() {
    for (HANDLE t : threads) {
      WaitForSingleObject(t, INFINITE);
      CloseHandle(t);
    }
    threads.clear();
  }
};

TEST(Events, ManualPulseReleasesEveryCurrentWaiterOnly) {
  Waiters w;
  w.event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  w.Start(3);
  // A pulse reaches only threads already blocked. One sent too early would leave a late thread
  // waiting for good, and JoinAll with it.
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(w.event) == 3; }));
  EXPECT_TRUE(PulseEvent(w.event));
  // Checked without polling: the pulse itself takes the waiters off the event, before their
  // threads have to run.
  EXPECT_EQ(platform::events::WaitersOn(w.event), 0u);
  w.JoinAll();
  EXPECT_EQ(w.released.load(), 3);
  // The pulse left the event reset: a later waiter is not released by it.
  EXPECT_FALSE(Signalled(w.event));
  CloseHandle(w.event);
}

TEST(Events, AutoPulseReleasesOneWaiter) {
  Waiters w;
  w.event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  w.Start(3);
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(w.event) == 3; }));
  EXPECT_TRUE(EventModify(w.event, EVENT_PULSE));
  EXPECT_EQ(platform::events::WaitersOn(w.event), 2u);
  // This count is polled because the released thread raises it itself, some time after the pulse
  // has returned.
  ASSERT_TRUE(Eventually([&] { return w.released.load() == 1; }));
  EXPECT_FALSE(Signalled(w.event));
  EXPECT_EQ(platform::events::WaitersOn(w.event), 2u);
  // A set releases one more; the last one needs its own pulse.
  SetEvent(w.event);
  ASSERT_TRUE(Eventually([&] { return w.released.load() == 2; }));
  // The released waiter took the signal, so nothing is left for this check to find.
  EXPECT_FALSE(Signalled(w.event));
  PulseEvent(w.event);
  w.JoinAll();
  EXPECT_EQ(w.released.load(), 3);
  CloseHandle(w.event);
}

TEST(Events, EventModifyFunctions) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_TRUE(EventModify(e, EVENT_SET));
  EXPECT_TRUE(Signalled(e));
  EXPECT_TRUE(EventModify(e, EVENT_RESET));
  EXPECT_FALSE(Signalled(e));
  // None of these values is one of the three operations, so the event is left alone and the call
  // fails.
  for (DWORD bad : {0u, 4u, 0xFFFFFFFFu}) {
    SetLastError(0);
    EXPECT_FALSE(EventModify(e, bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  CloseHandle(e);
  SetLastError(0);
  EXPECT_FALSE(SetEvent(e));  // closed
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(PulseEvent(nullptr));
}

TEST(Events, NamedWithoutDeviceAreSharedInTheProcess) {
  // The test relies on there being no link, so that names are resolved inside this process.
  ASSERT_FALSE(platform::link::Connected());
  // A leftover value that creation must overwrite with 0, since the last error is how a caller
  // tells a new event from an existing one.
  SetLastError(77);
  HANDLE a = CreateEventW(nullptr, TRUE, FALSE, u"KeloTestEvent");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(GetLastError(), 0u);
  HANDLE b = CreateEventW(nullptr, FALSE, TRUE, u"KeloTestEvent");  // flags of the second call are ignored
  ASSERT_NE(b, nullptr);
  // Two handles to one event, each of which has to be closed.
  EXPECT_NE(a, b);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The second call asked for a set event, but the existing one keeps its unset state.
  EXPECT_FALSE(Signalled(b));
  SetEvent(a);
  EXPECT_TRUE(Signalled(b));
  EXPECT_TRUE(Signalled(b));  // manual reset, as created

  HANDLE c = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"KeloTestEvent");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(Signalled(c));
  // Names are case-sensitive.
  SetLastError(0);
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"keloTestEvent"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // The name lives while a handle is open.
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_TRUE(Signalled(c));
  CloseHandle(c);
  // Closing the last handle dropped the name, so the next creation makes a fresh event with its
  // own flags and a last error of 0.
  EXPECT_EQ(OpenEventW(EVENT_ALL_ACCESS, FALSE, u"KeloTestEvent"), nullptr);
  HANDLE again = CreateEventW(nullptr, FALSE, FALSE, u"KeloTestEvent");
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(Signalled(again));
  CloseHandle(again);

  // One character over MAX_PATH, and creation fails.
  std::u16string longName(MAX_PATH + 1, u'x');
  EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, longName.c_str()), nullptr);
  // An empty name is no name.
  HANDLE u1 = CreateEventW(nullptr, TRUE, FALSE, u"");
  HANDLE u2 = CreateEventW(nullptr, TRUE, FALSE, u"");
  SetEvent(u1);
  EXPECT_FALSE(Signalled(u2));
  CloseHandle(u1);
  CloseHandle(u2);
}

TEST(Waits, LowestSignalledIndexWins) {
  HANDLE e[3];
  for (auto& h : e) h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Index 2 is set before index 1, yet the wait reports 1: position in the array decides, not the
  // order of the sets.
  SetEvent(e[2]);
  SetEvent(e[1]);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(e[0]);
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, INFINITE), WAIT_OBJECT_0);
  ResetEvent(e[0]);
  ResetEvent(e[1]);
  // Event 2 is manual reset and has stayed set through the earlier waits, so the infinite wait
  // returns at once.
  EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, INFINITE), WAIT_OBJECT_0 + 2);
  for (auto h : e) CloseHandle(h);

  // Only the winning auto-reset event is taken.
  HANDLE a[2] = {CreateEventW(nullptr, FALSE, TRUE, nullptr), CreateEventW(nullptr, FALSE, TRUE, nullptr)};
  EXPECT_EQ(WaitForMultipleObjects(2, a, FALSE, 0), WAIT_OBJECT_0);
  // The first wait took a[0] and left a[1] set; after this one both are used up and the third
  // times out.
  EXPECT_EQ(WaitForMultipleObjects(2, a, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(2, a, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  for (auto h : a) CloseHandle(h);
}

TEST(Waits, ABlockedWaitIsReleasedByTheObjectThatChanges) {
  HANDLE e[2] = {CreateEventW(nullptr, FALSE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
  // Static, so that the thread function can reach it without a capture; a capturing lambda would
  // not convert to a function pointer.
  static std::atomic<DWORD> result{0};
  // A static keeps its value between runs, and this one matches no result the wait can give.
  result = 0xDEAD;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        result = WaitForMultipleObjects(2, static_cast<HANDLE*>(p), FALSE, INFINITE);
        return 0;
      },
      e, 0, nullptr);
  // A wait on several handles counts as a waiter on each of them, so watching e[1] shows the
  // thread is blocked before the pulse.
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(e[1]) == 1; }));
  PulseEvent(e[1]);
  WaitForSingleObject(t, INFINITE);
  EXPECT_EQ(result.load(), WAIT_OBJECT_0 + 1);
  CloseHandle(t);
  for (auto h : e) CloseHandle(h);
}

TEST(Waits, BadArguments) {
  HANDLE e = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  HANDLE list[MAXIMUM_WAIT_OBJECTS + 1];
  for (auto& h : list) h = e;
  struct Case {
    DWORD count;
    const HANDLE* handles;
    BOOL all;
    DWORD error;
  };
  HANDLE bogus[1] = {reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7FFFF000))};
  // The signalled event at index 0 does not rescue the call: a bad handle anywhere in the list
  // fails the whole wait.
  HANDLE mixed[2] = {e, nullptr};
  const Case cases[] = {
      {0, list, FALSE, ERROR_INVALID_PARAMETER},
      {MAXIMUM_WAIT_OBJECTS + 1, list, FALSE, ERROR_INVALID_PARAMETER},
      {1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
      {1, list, TRUE, ERROR_INVALID_PARAMETER},  // waiting for all is not offered
      {1, bogus, FALSE, ERROR_INVALID_HANDLE},
      {2, mixed, FALSE, ERROR_INVALID_HANDLE},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(c.count, c.handles, c.all, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
  }
  // The maximum itself is accepted, as is the same handle repeated, and the lowest index is
  // reported.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, list, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(bogus[0], 0), WAIT_FAILED);

  // A kind that is not waitable.
  struct Plain : platform::KernelObject {};
  // Plain overrides nothing, and an object that does not declare itself waitable is refused like a
  // bad handle.
  HANDLE plain = platform::RegisterHandle(std::make_shared<Plain>());
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(plain, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(plain);
  CloseHandle(e);
}

// Another kind plugged into the same wait: state under the wait lock, a notify after each change.
class Flag : public platform::KernelObject {
 public:
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return up; }
  // Counts satisfied waits and leaves up alone, so the flag stays signalled like a manual-reset
  // event.
  void OnWaitSatisfied() override { ++taken; }
  // The inner block ends before the notify, so the wait lock is held for the change but not for
  // the call that wakes the waiters.
  void Raise() {
    {
      std::lock_guard<std::mutex> g(platform::waits::Lock());
      up = true;
    }
    platform::waits::NotifyStateChanged();
  }
  bool up = false;
  int taken = 0;
};

TEST(Waits, OtherKindsPlugIn) {
  auto flag = std::make_shared<Flag>();
  HANDLE h[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), platform::RegisterHandle(flag)};
  static std::atomic<DWORD> result{0};
  result = 0xDEAD;
  HANDLE t = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        result = WaitForMultipleObjects(2, static_cast<HANDLE*>(p), FALSE, INFINITE);
        return 0;
      },
      h, 0, nullptr);
  // Flag keeps no count of waiters, so the event beside it in the same wait shows that the thread
  // is blocked.
  ASSERT_TRUE(Eventually([&] { return platform::events::WaitersOn(h[0]) == 1; }));
  flag->Raise();
  WaitForSingleObject(t, INFINITE);
  EXPECT_EQ(result.load(), WAIT_OBJECT_0 + 1);
  // One satisfied wait must call OnWaitSatisfied exactly once.
  EXPECT_EQ(flag->taken, 1);
  CloseHandle(t);
  CloseHandle(h[0]);
  CloseHandle(h[1]);
}

TEST(Waits, TimedWaitsOnTheManualClockAdvanceIt) {
  platform::clock::UseManualClock(1000);
  HANDLE e = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // The timeout moves the manual clock by its own length: 1000 + 250 = 1250, and the 2000 below
  // makes it 3250.
  EXPECT_EQ(WaitForSingleObject(e, 250), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount(), 1250u);
  HANDLE two[2] = {e, e};
  EXPECT_EQ(WaitForMultipleObjects(2, two, FALSE, 2000), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount(), 3250u);
  // A wait that is satisfied takes no time; a zero wait never does.
  SetEvent(e);
  EXPECT_EQ(WaitForSingleObject(e, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(e, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(GetTickCount(), 3250u);
  CloseHandle(e);
  // The clock setting outlives the test, and the next one needs real time to pass.
  platform::clock::UseRealClock();
}

TEST(Waits, TimedWaitOnTheRealClockTimesOut) {
  HANDLE e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(WaitForSingleObject(e, 5), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(e);
}

}  // namespace
