// The counters' start values, CountReminders, SumFlexMailUnread, the reminder and
// FlexMail messages and ResetUnreadCounts.
#include "watcher/unread_counts.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "watcher/call_tests.h"
#include "watcher/message_export.h"
#include "watcher/slide_access.h"
#include "watcher/state_notifications.h"
#include "watcher/state_relays.h"
#include "watcher/task_export.h"
#include "watcher/watcher_state.h"

namespace {

constexpr int kMostReminders = 100;
constexpr const char16_t* kRemindersKey = u"System\\State\\Shell\\Reminders";

// A system value as a number: 0 when it is missing or not four bytes.
DWORD StateNumber(HKEY root, const char16_t* key, const char16_t* value) {
  DWORD n = 0;
  RegistryGetDWORD(root, key, value, &n);
  return n;
}

int32_t StateCount(HKEY root, const char16_t* key, const char16_t* value) {
  return static_cast<int32_t>(StateNumber(root, key, value));
}

}  // namespace

void ResetUnreadCounts() {
  static const struct {
    HKEY root;
    const char16_t* key;
  } kCounters[] = {
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\VMail\\Total\\Unread"},
      {HKEY_LOCAL_MACHINE, u"System\\State\\Messages\\SMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\SMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\MMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\TotalEmail\\Unread"},
  };
  for (const auto& c : kCounters) RegistrySetDWORD(c.root, c.key, u"Count", 0);
}

void ReadInitialState() {
  HKEY cu = HKEY_CURRENT_USER, lm = HKEY_LOCAL_MACHINE;
  Watcher.MissedCallCount = StateCount(cu, u"System\\State\\Phone", u"Missed Call Count");
  Watcher.VoiceMailUnread = StateCount(cu, u"System\\State\\Messages\\VMail\\Total\\Unread", u"Count");
  Watcher.SmsUnread = StateCount(Watcher.KoreanSMSpatch ? lm : cu, u"System\\State\\Messages\\SMS\\Unread", u"Count");
  if (Watcher.LockNotification && Watcher.SmsUnread > 0) MapiRunAction(u"SMS", kExportNewest);
  Watcher.MmsUnread = StateCount(cu, u"System\\State\\Messages\\MMS\\Unread", u"Count");
  if (Watcher.LockNotification && Watcher.MmsUnread > 0) MapiRunAction(u"MMS", kExportNewest);
  Watcher.EmailUnread = StateCount(cu, u"System\\State\\Messages\\TotalEmail\\Unread", u"Count");
  if (Watcher.LockNotification && Watcher.EmailUnread > 0) ExportLastEmailMessage();
  BYTE showTask = Watcher.ShowTask;
  Watcher.TasksCount = showTask == 1   ? StateCount(cu, u"System\\State\\Tasks", u"Active")
                       : showTask == 2 ? StateCount(cu, u"System\\State\\Tasks", u"Due Today")
                                       : 0;
  if (Watcher.TasksCount != 0) ExportTasks(5, showTask);
  Watcher.FenuStatus = static_cast<BYTE>(StateNumber(cu, u"Software\\Dovra\\Fenu", u"Status"));
  Watcher.FenuVolume = static_cast<BYTE>(StateNumber(cu, u"Software\\Dovra\\Fenu", u"MusicVolume"));
  Watcher.FlexMailUnread = SumFlexMailUnread();
  if (Watcher.DebugOn) LogPrintf(u"FM Unread:%d", static_cast<int>(Watcher.FlexMailUnread.load()));
  Watcher.ImUnread = StateCount(lm, u"Services\\Windows Live\\Plugins\\Messaging\\IMCall", u"UnreadCount");
  Watcher.CellLevel = CellularConnectionLevel(StateNumber(lm, u"System\\State\\Phone", u"Cellular System Connected"));
  int reminders = CountReminders();
  Watcher.ReminderCount = reminders;
  Watcher.LastReminderCount = reminders;
  Watcher.Syncing = static_cast<BYTE>(StateNumber(lm, u"System\\State\\ActiveSync", u"Synchronizing"));
}

int CountReminders() {
  bool debug = Watcher.DebugOn;
  if (debug) LogPrintf(u"Get Reminder");
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRemindersKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  int count = 0;
  while (count < kMostReminders) {
    WCHAR name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(key, static_cast<DWORD>(count), name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    if (debug) LogPrintf(u"Found Reminder %d Path:%s", count, name);
    ++count;
  }
  RegCloseKey(key);
  if (debug) LogPrintf(u"Get Reminder %d", count);
  return count;
}

int SumFlexMailUnread() {
  HKEY storages = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kFlexMailStoragesKey, 0, KEY_READ, &storages) != ERROR_SUCCESS) return 0;
  int sum = 0;
  for (DWORD i = 0; i < static_cast<DWORD>(kFlexMailStorages); ++i) {
    WCHAR name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(storages, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    if (Watcher.DebugOn) LogPrintf(u"Found FM %d Path:%s", static_cast<int>(i), name);
    DWORD unread = 0;
    if (SUCCEEDED(RegistryGetDWORD(storages, name, u"TotalUnreadMessages", &unread))) sum += static_cast<int>(unread);
  }
  RegCloseKey(storages);
  return sum;
}

void OnChangeReminder() {
  int n = CountReminders();
  Watcher.ReminderCount = n;
  if (n != 0) {
    if (Watcher.LockNotification) {
      if (Watcher.Locked && !IsCallActive()) PostToSlide(WM_ShowNotification, static_cast<WPARAM>(n));
    } else {
      Watcher.ReminderTick = GetTickCount();
    }
  }
  if (n != Watcher.LastReminderCount) {
    PostToSlide(WM_CHANGE_REMINDER, static_cast<WPARAM>(n));
    Watcher.LastReminderCount = n;
  }
  if (Watcher.DebugOn)
    LogPrintf(u"Change_Reminder %d(%d) LCD=%d", n, static_cast<int>(Watcher.ReminderTick.load()),
              static_cast<int>(Watcher.DisplayOff.load()));
}

void OnFlexMailUnread() {
  Watcher.FlexMailUnread = SumFlexMailUnread();
  PostToSlide(WM_CHANGE_FLEXMAILUNREAD, static_cast<WPARAM>(Watcher.FlexMailUnread.load()));
}

void ExportLastEmailMessage() {
  WCHAR account[MAX_PATH] = {};
  RegistryGetString(HKEY_CURRENT_USER, u"System\\State\\Messages", u"Last Received Account", account, MAX_PATH);
  if (Watcher.DebugOn) LogPrintf(u"Last Email A/C:%s", account);
  MapiRunAction(account, kExportNewest);
}
