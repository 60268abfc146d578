// The user-notification calls over the device's queue.
#include "platform/usernotify/user_notifications.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/link/device_link.h"
#include "platform/time/time_conversion.h"

namespace {

// Carries the notification calls to the device's queue through platform::link and translates
// between the two sides. The queue knows notifications by 32-bit ids and times as milliseconds
// since 1601; callers hold handles to NotificationObject, which wraps an id, and use SYSTEMTIME.
// IdOf leads from a handle to its id, HandleFor from an id in the listing back to a handle. The
// only state kept in the process is the map of listed handles, guarded by g_handlesMutex; the
// notifications themselves are read from the queue on each call.
constexpr uint64_t kTicksPerMs = 10000;

// A handle of one queued notification in this process.
class NotificationObject : public platform::KernelObject {
 public:
  explicit NotificationObject(uint32_t id) : id_(id) {}
  uint32_t id() const { return id_; }

 private:
  uint32_t id_;
};

std::mutex g_handlesMutex;
// The handle the queue's listing last gave this process for each notification; a closed
// one is replaced.
std::map<uint32_t, HANDLE>& Given() {
  // Allocated once and never deleted, so the map remains usable while static objects are being
  // destroyed at exit.
  static auto* m = new std::map<uint32_t, HANDLE>();
  return *m;
}

// Lets repeated listings return the same handle for a notification. The lock is held from lookup
// to insertion so that two threads listing at once do not register two handles for one id.
HANDLE HandleFor(uint32_t id) {
  std::lock_guard<std::mutex> g(g_handlesMutex);
  auto it = Given().find(id);
  if (it != Given().end()) {
    auto known = platform::LookupHandleAs<NotificationObject>(it->second);
    // The id is compared because a remembered handle value may by now stand for another
    // notification; only a match is reused.
    if (known && known->id() == id) return it->second;
  }
  HANDLE h = platform::RegisterHandle(std::make_shared<NotificationObject>(id));
  Given()[id] = h;
  return h;
}

// Fails for a handle that does not resolve to a NotificationObject and then leaves *id untouched.
bool IdOf(HANDLE h, uint32_t* id) {
  auto object = platform::LookupHandleAs<NotificationObject>(h);
  if (!object) return false;
  *id = object->id();
  return true;
}

// No zone shift takes place: a local time stays local in the queue's count. 2 Jan 1601 00:00
// becomes 86400000. An invalid date or time gives false, which the caller turns into its parameter
// error.
bool ToMs(const SYSTEMTIME& t, int64_t* ms) {
  FILETIME ft{};
  if (!SystemTimeToFileTime(&t, &ft)) return false;
  uint64_t v = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  *ms = static_cast<int64_t>(v / kTicksPerMs);
  return true;
}

SYSTEMTIME FromMs(int64_t ms) {
  uint64_t v = static_cast<uint64_t>(ms) * kTicksPerMs;
  FILETIME ft{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
  // Starts out zeroed, so a count that FileTimeToSystemTime refuses yields an all-zero time.
  SYSTEMTIME t{};
  FileTimeToSystemTime(&ft, &t);
  return t;
}

// A bytewise comparison is enough because SYSTEMTIME is eight WORDs with no padding between them.
bool IsZero(const SYSTEMTIME& t) {
  static const SYSTEMTIME zero{};
  return std::memcmp(&t, &zero, sizeof t) == 0;
}

}  // namespace

HANDLE CeSetUserNotificationEx(HANDLE hNotification, CE_NOTIFICATION_TRIGGER* trigger, CE_USER_NOTIFICATION*) {
  wire::UserNotifySetRequest r;
  // The order of the tests matters: dwSize is checked before the remaining fields are read, and
  // the pointer to the application before its first character. ToMs fills r.startMs and r.endMs
  // along the way. An all-zero end time means none and is not converted, since ToMs would reject
  // its month 0.
  if (!trigger || trigger->dwSize != sizeof(CE_NOTIFICATION_TRIGGER) || trigger->dwType != CNT_TIME ||
      !trigger->lpszApplication || !*trigger->lpszApplication || !ToMs(trigger->stStartTime, &r.startMs) ||
      (!IsZero(trigger->stEndTime) && !ToMs(trigger->stEndTime, &r.endMs))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  r.type = trigger->dwType;
  r.event = trigger->dwEvent;
  r.application = trigger->lpszApplication;
  if (trigger->lpszArguments) r.arguments = trigger->lpszArguments;
  uint32_t replaced = 0;
  // Resolved before anything is sent, so a bad handle leaves the queue unchanged.
  if (hNotification && !IdOf(hNotification, &replaced)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  wire::UserNotifySetAnswer answer;
  // The error falls back to ERROR_INVALID_PARAMETER when the answer carries none.
  if (!platform::link::Call(r, &answer) || !answer.handle) {
    SetLastError(answer.error ? answer.error : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The old entry is cleared only once the new one is queued, so a refused replacement leaves the
  // old notification in place.
  if (replaced) platform::link::Ask(wire::UserNotifyClearRequest{replaced});
  // A handle of its own, so that closing it leaves the handles the queue's listing gives.
  return platform::RegisterHandle(std::make_shared<NotificationObject>(answer.handle));
}

BOOL CeGetUserNotificationHandles(HANDLE* handles, DWORD count, DWORD* needed) {
  wire::UserNotifyHandlesAnswer answer;
  if (!platform::link::Call(wire::UserNotifyHandlesRequest{}, &answer)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto n = static_cast<DWORD>(answer.handles.size());
  // Set before the size checks so that a caller whose array is too small learns the size to use.
  // With three queued and count 2 the call fails, *needed is 3 and the array is untouched.
  if (needed) *needed = n;
  if (!handles && count == 0) return TRUE;
  if (!handles || count < n) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Reached only when all ids fit, so a failed call registers no handles. Slots beyond n are not
  // written.
  for (DWORD i = 0; i < n; ++i) handles[i] = HandleFor(answer.handles[i]);
  return TRUE;
}

BOOL CeGetUserNotification(HANDLE hNotification, DWORD size, DWORD* needed, BYTE* buffer) {
  uint32_t id = 0;
  wire::UserNotifyGetAnswer answer;
  // A foreign handle, a failed link call and an entry the queue does not return all end in the
  // same error.
  if (!IdOf(hNotification, &id) || !platform::link::Call(wire::UserNotifyGetRequest{id}, &answer) || !answer.ok) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const wire::UserNotification& n = answer.notification;
  const size_t appBytes = (n.application.size() + 1) * sizeof(WCHAR);
  const size_t argBytes = (n.arguments.size() + 1) * sizeof(WCHAR);
  // Layout of the block: header, trigger, application, arguments, each string with its terminator.
  // An empty string still takes one WCHAR.
  const size_t total = sizeof(CE_NOTIFICATION_INFO_HEADER) + sizeof(CE_NOTIFICATION_TRIGGER) + appBytes + argBytes;
  if (needed) *needed = static_cast<DWORD>(total);
  // Unlike the handle listing, a null buffer with size 0 returns FALSE here; *needed has been set
  // by then.
  if (!buffer || size < total) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  // Zeroes the fields not set below; stEndTime in particular stays all zero without an end time,
  // the same form CeSetUserNotificationEx takes as none.
  std::memset(buffer, 0, total);
  auto* header = reinterpret_cast<CE_NOTIFICATION_INFO_HEADER*>(buffer);
  auto* trigger = reinterpret_cast<CE_NOTIFICATION_TRIGGER*>(buffer + sizeof *header);
  auto* app = reinterpret_cast<WCHAR*>(buffer + sizeof *header + sizeof *trigger);
  auto* args = reinterpret_cast<WCHAR*>(reinterpret_cast<BYTE*>(app) + appBytes);
  std::memcpy(app, n.application.c_str(), appBytes);
  std::memcpy(args, n.arguments.c_str(), argBytes);
  header->hNotification = hNotification;
  header->dwStatus = n.fired ? 1 : 0;
  // This pointer and the two string pointers point into the caller's buffer, so they hold only
  // while the block stays where it is; a copy would still refer to the original.
  header->pcent = trigger;
  header->pceun = nullptr;
  trigger->dwSize = sizeof *trigger;
  trigger->dwType = n.type;
  trigger->dwEvent = n.event;
  trigger->lpszApplication = app;
  trigger->lpszArguments = args;
  trigger->stStartTime = FromMs(n.startMs);
  if (n.endMs) trigger->stEndTime = FromMs(n.endMs);
  return TRUE;
}

// Removes the queue entry only. The handle stays open and still has to be closed by the caller.
BOOL CeClearUserNotification(HANDLE hNotification) {
  uint32_t id = 0;
  if (!IdOf(hNotification, &id) || !platform::link::Ask(wire::UserNotifyClearRequest{id}).ok) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
