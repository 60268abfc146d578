// AddTimer, ClearTimerNotifications, the listener thread and WM_ADD_SLEEPTIMER.
#include "watcher/sleep_timer.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "library/date_helpers.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/vibrate.h"
#include "messages/named_events.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/waits.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/time/clock.h"
#include "platform/time/time_conversion.h"
#include "platform/usernotify/user_notifications.h"
#include "messages/message_numbers.h"
#include "watcher/fenu_control.h"
#include "watcher/message_log.h"
#include "watcher/unattended_mode.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

namespace {

// Turns the stored end of the sleep timer into a timed system notification and runs the thread
// that waits for it. A new request clears the old notifications, stops the running listener,
// starts another and then arms the notification. Starter, stopper and listener share two events
// and a token: the stop event ends a listener that is waiting, and the token silences one that
// outlived its stop.
constexpr DWORD kTimerNotificationVibrateMs = 150;
constexpr size_t kApplicationUnits = 260;

// The token of the listener that may act; each start and each stop moves it on.
std::atomic<uint32_t> g_listenerToken{0};

// The sleep timer's end: the music player paused and closed, the expiry armed.
void OnTimerNotification() {
  if (Watcher.DisplayOff) StartUnattendedMode();
  if (Watcher.DebugOn) {
    LogPrintf(u"Timer Notification");
    Vibrate(kTimerNotificationVibrateMs);
  }
  PauseAndCloseFenu();
  SetTimer(Watcher.OwnWindow, WM_SleepTimerExpired, kSleepTimerExpiryMs, nullptr);
}

DWORD TimerEventListener(LPVOID parameter) {
  const auto token = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
  // The handles are read once, so both events must exist before the listener starts and stay open
  // while it runs.
  const HANDLE events[2] = {Watcher.SleepTimerEvent.load(), Watcher.SleepTimerStopEvent.load()};
  for (;;) {
    // The token is compared on both sides of the wait, since it can move on while the notification
    // is being handled as well as while the thread is blocked.
    if (g_listenerToken.load() != token) return 0;
    // Drops a signal that was already handled, which would otherwise end the next wait at once.
    // The stop event is left alone here, or a stop set while the listener was busy would be lost.
    ResetEvent(events[0]);
    const DWORD result = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (g_listenerToken.load() != token) return 0;
    if (result == WAIT_OBJECT_0) {
      OnTimerNotification();
    } else if (result == WAIT_OBJECT_0 + 1) {
      if (Watcher.DebugOn) LogPrintf(u"Timer Notification: quit");
      return 0;
    } else {
      if (Watcher.DebugOn) LogPrintf(u"Error: TimerEventListener");
      // Without this pause a wait that keeps failing would turn the loop into a busy one.
      Sleep(kListenerRetryMs);
    }
  }
}

// The notification's trigger, read from its block; null when it has none.
const CE_NOTIFICATION_TRIGGER* TriggerOf(const std::vector<BYTE>& block) {
  // The trigger is reached through a pointer in the header at the start of the block, so use the
  // result only while the block lives.
  const auto* header = reinterpret_cast<const CE_NOTIFICATION_INFO_HEADER*>(block.data());
  return header->pcent;
}

}  // namespace

HRESULT AddTimer(const WCHAR* name) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS)
    return E_FAIL;
  FILETIME end{};
  DWORD size = sizeof end;
  DWORD type = 0;
  // A value longer than a FILETIME makes the query itself fail, and a shorter one is caught by the
  // size test; the registry type is not looked at.
  if (RegQueryValueExW(key, u"SleepTimer", nullptr, &type, reinterpret_cast<BYTE*>(&end), &size) != ERROR_SUCCESS ||
      size != sizeof end) {
    RegCloseKey(key);
    return E_FAIL;
  }
  WCHAR application[kApplicationUnits] = {};
  HRESULT result = E_FAIL;
  const FILETIME now = LocalFileTimeNow();
  // Both times are local and count in 100-ns units: an end 4 s ahead gives 40000000, below the
  // limit of 50000000, and is deleted; one 6 s ahead gives 60000000 and is armed.
  if (FileTimeValue(end) - FileTimeValue(now) >= kLeastSleepTimerAhead) {
    SYSTEMTIME start{};
    // The stored end is already local time, so it is only split into fields, with no zone
    // conversion.
    FileTimeToSystemTime(&end, &start);
    if (Watcher.DebugOn)
      LogPrintf(u"AddTimer %d.%d.%d", static_cast<int>(start.wHour), static_cast<int>(start.wMinute),
                static_cast<int>(start.wSecond));
    _snwprintf(application, kApplicationUnits, u"%s%s", kNamedEventPrefix, name);
    CE_NOTIFICATION_TRIGGER trigger{};
    trigger.dwSize = sizeof trigger;
    trigger.dwType = CNT_TIME;
    trigger.lpszApplication = application;
    trigger.stStartTime = start;
    HANDLE notification = CeSetUserNotificationEx(nullptr, &trigger, nullptr);
    if (notification) {
      // Closing the handle leaves the notification queued; ClearTimerNotifications finds it again
      // through the queue.
      CloseHandle(notification);
      result = 0;
    } else {
      RegDeleteValueW(key, u"SleepTimer");
      if (Watcher.DebugOn) LogPrintf(u"AddTimer failed");
    }
  } else {
    RegDeleteValueW(key, u"SleepTimer");
  }
  if (Watcher.DebugOn) LogPrintf(u"AddTimer %s(%d)", application, static_cast<int>(result));
  RegCloseKey(key);
  return result;
}

int ClearTimerNotifications(const WCHAR* name) {
  if (Watcher.DebugOn) LogPrintf(u"Clearing TimerNotification");
  DWORD count = 0;
  // The first call passes no buffer and only asks for the number of handles; an empty queue counts
  // as success.
  if (!CeGetUserNotificationHandles(nullptr, 0, &count)) {
    if (Watcher.DebugOn) LogPrintf(u"CeGetUserNotificationHandles failed <%d>!", static_cast<int>(GetLastError()));
    return 0;
  }
  if (count == 0) return 1;
  if (Watcher.DebugOn) LogPrintf(u"Clearing TimerNotification %d", static_cast<int>(count));
  std::vector<HANDLE> handles(count);
  DWORD got = 0;
  if (!CeGetUserNotificationHandles(handles.data(), count, &got)) {
    if (Watcher.DebugOn) LogPrintf(u"CeGetUserNotificationHandles failed!");
    return 0;
  }
  const std::u16string_view wanted(name);
  // The queue can change between the two calls, so the loop stays within both the buffer and the
  // number delivered.
  for (DWORD i = 0; i < count && i < got; ++i) {
    DWORD needed = 0;
    // Size 0 asks for the size needed. The variable starts at 0, so a call that reports nothing
    // fails the test below, and the entry is skipped so that the others are still cleared.
    CeGetUserNotification(handles[i], 0, &needed, nullptr);
    if (needed < sizeof(CE_NOTIFICATION_INFO_HEADER)) {
      if (Watcher.DebugOn) LogPrintf(u"CeGetUserNotification failed!");
      continue;
    }
    std::vector<BYTE> block(needed, 0);
    if (!CeGetUserNotification(handles[i], needed, &needed, block.data())) {
      if (Watcher.DebugOn) LogPrintf(u"CeGetUserNotification failed!");
      continue;
    }
    const CE_NOTIFICATION_TRIGGER* trigger = TriggerOf(block);
    if (!trigger || !trigger->lpszApplication) continue;
    const std::u16string_view application(trigger->lpszApplication);
    // The name is searched for inside the string, not compared with the whole, because AddTimer
    // puts the event prefix before it.
    if (application.find(wanted) == std::u16string_view::npos) continue;
    if (!CeClearUserNotification(handles[i])) {
      if (Watcher.DebugOn)
        LogPrintf(u"CeClearUserNotification <%s> failed <%d>!", trigger->lpszApplication,
                  static_cast<int>(GetLastError()));
      return 0;
    }
  }
  if (Watcher.DebugOn) LogPrintf(u"Cleared TimerNotification");
  return 1;
}

int StartTimerEventListener() {
  if (Watcher.DebugOn) LogPrintf(u"StartTimerEventListener");
  // fetch_add returns the value before the addition, so 1 is added to get the current token: from
  // 0, the first start hands out 1.
  const uint32_t token = g_listenerToken.fetch_add(1) + 1;
  HANDLE thread = CreateThread(nullptr, 0, TimerEventListener, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(token)),
                               0, nullptr);
  Watcher.TimerListenerThread.store(thread);
  return 0;
}

int StopTimerEventListener() {
  if (Watcher.DebugOn) LogPrintf(u"StopTimerEventListener");
  // The exchange takes the handle over, so it is closed once and a second stop returns at once.
  HANDLE thread = Watcher.TimerListenerThread.exchange(nullptr);
  if (!thread) return 0;
  HANDLE stop = Watcher.SleepTimerStopEvent.load();
  if (stop) SetEvent(stop);
  if (WaitForSingleObject(thread, kListenerStopWaitMs) != WAIT_OBJECT_0) {
    // The listener is busy past the wait: its token is taken away, so it ends at its next
    // step without acting, and it is left detached until the program ends.
    g_listenerToken.fetch_add(1);
    if (Watcher.DebugOn) LogPrintf(u"TimerEventListener did not end");
  }
  // Reset only after the wait; left set, the event would end the next listener at its first wait.
  if (stop) ResetEvent(stop);
  CloseHandle(thread);
  return 0;
}

void OnAddSleepTimer() {
  LogMessageName(WM_ADD_SLEEPTIMER);
  ClearTimerNotifications(kSleepTimerEventName);
  if (Watcher.TimerListenerThread.load() && StopTimerEventListener() < 0) return;
  if (StartTimerEventListener() < 0) return;
  // The result is not used: when nothing is armed, the new listener simply waits until it is
  // stopped.
  AddTimer(kSleepTimerEventName);
}
