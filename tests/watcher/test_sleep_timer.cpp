// The sleep timer in the watcher, on an in-process phone with the manual clock: the least
// time ahead that is armed (exactly 5 s is, less is deleted), the clean-up that removes every
// queued notification naming the event (another program's too) and keeps the rest, and the
// listener: the notification's event arms the expiry, a stop leaves the stop event reset for
// the next start, and a restarted listener hears the next end.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "messages/named_events.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "tests/support/eventually.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/sleep_timer.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

using testing_support::Count;
using watcher_tests::WatcherPhone;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
// 14 March 2027 22:00 local time, in ms since 1601.
constexpr int64_t kNowMs = (11644473600LL + 1805061600LL) * 1000;

// A FILETIME `ms` after kNow as the registry's hex bytes (little-endian).
std::string FiletimeHex(int64_t ms) {
  uint64_t ft = static_cast<uint64_t>(kNowMs + ms) * 10000ull;
  std::string out;
  char b[3];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(b, sizeof b, "%02X", static_cast<unsigned>((ft >> (8 * i)) & 0xFF));
    out += b;
  }
  return out;
}

class SleepTimerArming : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000, kNowMs);
  }
  void TearDown() override { platform::clock::UseRealClock(); }
  bool Stored() { return phone.Ctl({"reg", "get", kKey, "SleepTimer"}).ok; }

  WatcherPhone phone;
};

TEST_F(SleepTimerArming, OnlyAnEndAtLeastFiveSecondsAheadIsArmed) {
  struct {
    int64_t aheadMs;
    bool armed;
  } cases[] = {{5000, true}, {600000, true}, {4999, false}, {0, false}, {-60000, false}};
  for (const auto& c : cases) {
    ClearTimerNotifications(kSleepTimerEventName);
    phone.CtlOk({"reg", "set", kKey, "SleepTimer", "binary", FiletimeHex(c.aheadMs)});
    EXPECT_EQ(AddTimer(kSleepTimerEventName) == 0, c.armed) << c.aheadMs;
    EXPECT_EQ(Stored(), c.armed) << c.aheadMs;
    EXPECT_EQ(Count(phone.CtlOk({"usernotify", "list"}), "queued \\\\.\\Notifications\\NamedEvents\\Pexo2Notify"),
              c.armed ? 1 : 0)
        << c.aheadMs;
  }
  // No value: nothing is armed.
  ClearTimerNotifications(kSleepTimerEventName);
  EXPECT_NE(AddTimer(kSleepTimerEventName), 0);
  EXPECT_EQ(phone.CtlOk({"usernotify", "list"}), "");
}

TEST_F(SleepTimerArming, TheCleanUpRemovesEveryNotificationNamingTheEventAndKeepsTheRest) {
  phone.CtlOk({"usernotify", "add", "\\\\.\\Notifications\\NamedEvents\\Pexo2Notify", "2027-03-15T07:00"});
  phone.CtlOk({"usernotify", "add", "\\\\.\\Notifications\\NamedEvents\\OtherPexo2NotifyToo", "2027-03-15T08:00"});
  phone.CtlOk({"usernotify", "add", "\\Windows\\alarm.exe", "2027-03-15T09:00"});
  EXPECT_EQ(ClearTimerNotifications(kSleepTimerEventName), 1);
  const std::string left = phone.CtlOk({"usernotify", "list"});
  EXPECT_EQ(Count(left, "Pexo2Notify"), 0) << left;
  EXPECT_EQ(Count(left, "alarm.exe"), 1) << left;
}

class SleepTimerListener : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    platform::clock::UseManualClock(100000, kNowMs);
    watcher = watcher_tests::CreateWatcherWindowHere();
    ASSERT_NE(watcher, nullptr);
    Watcher.SleepTimerEvent = CreateEventW(nullptr, TRUE, FALSE, kSleepTimerEventName);
    Watcher.SleepTimerStopEvent = CreateEventW(nullptr, TRUE, FALSE, kSleepTimerStopEventName);
  }
  void TearDown() override {
    StopTimerEventListener();
    CloseHandle(Watcher.SleepTimerEvent.exchange(nullptr));
    CloseHandle(Watcher.SleepTimerStopEvent.exchange(nullptr));
    watcher_tests::EndWatcherWindowHere();
    platform::clock::UseRealClock();
  }
  // The notification's event set (again until the listener, which resets it before each
  // wait, has heard it); the listener's steps sleep on the manual clock, so time moves on
  // while it is waited for.
  bool EndHeard() {
    return testing_support::Eventually([&] {
      SetEvent(Watcher.SleepTimerEvent.load());
      platform::clock::Advance(50);
      return ExpiryArmed();
    });
  }
  bool ExpiryArmed() {
    UINT period = 0;
    return platform::TimerRuns(watcher, WM_SleepTimerExpired, &period) && period == kSleepTimerExpiryMs;
  }

  WatcherPhone phone;
  HWND watcher = nullptr;
};

TEST_F(SleepTimerListener, TheEndArmsTheExpiryAndARestartedListenerHearsTheNextOne) {
  StartTimerEventListener();
  ASSERT_NE(Watcher.TimerListenerThread.load(), nullptr);
  EXPECT_TRUE(EndHeard());

  StopTimerEventListener();
  KillTimer(watcher, WM_SleepTimerExpired);
  EXPECT_EQ(Watcher.TimerListenerThread.load(), nullptr);
  // The stop event is a level that is reset once the listener ended.
  EXPECT_EQ(WaitForSingleObject(Watcher.SleepTimerStopEvent.load(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Without a listener an end arms nothing.
  SetEvent(Watcher.SleepTimerEvent.load());
  platform::clock::Advance(500);
  EXPECT_FALSE(ExpiryArmed());

  StartTimerEventListener();
  EXPECT_TRUE(EndHeard());
}

TEST_F(SleepTimerListener, AStopThatComesBeforeTheListenerWaitsIsNotLost) {
  // The stop is set before the new thread reached its wait: it still ends within the bound.
  StartTimerEventListener();
  SetEvent(Watcher.SleepTimerStopEvent.load());
  StopTimerEventListener();
  EXPECT_EQ(Watcher.TimerListenerThread.load(), nullptr);
  SetEvent(Watcher.SleepTimerEvent.load());
  for (int i = 0; i < 20; ++i) platform::PumpPendingMessages();
  EXPECT_FALSE(ExpiryArmed());
}

}  // namespace
