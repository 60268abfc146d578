// Removing and dismissing the phone's own message and reminder notifications.
#include "lockscreen/screens/platform_notifications.h"

#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_table.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/shell/notifications.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

// The notification classes of the three message types, by `ShownMessageType`.
const WCHAR* const kMessageClasses[] = {
    u"{A877D65B-239C-47a7-9304-0D347F580408}",  // SMS
    u"{C3465585-39EF-4c9b-B2A3-5558BF27BFB0}",  // MMS
    u"{A877D65A-239C-47a7-9304-0D347F580408}",  // e-mail
};
const WCHAR* const kNotificationsKey = u"System\\State\\Shell\\Notifications";
constexpr DWORD kIdentifierUnits = 21;  // at most 20 characters and the terminator

// The bubble's close command.
constexpr WPARAM kCloseBubbleCommand = 8203;
constexpr LPARAM kCloseBubbleSource = 0xF000;

}  // namespace

// `identifier` is written on success alone, so callers must look at the return value before using
// it.
bool FindFirstNotification(const WCHAR* classText, int* identifier) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\%s", kNotificationsKey, classText);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  WCHAR name[kIdentifierUnits] = {};
  DWORD units = kIdentifierUnits;
  // Index 0 asks for the first sub-key. A name longer than 20 characters does not fit the buffer
  // and fails the call, which ends in false just as a class without sub-keys does.
  LONG found = RegEnumKeyExW(key, 0, name, &units, nullptr, nullptr, nullptr, nullptr);
  // Closed before the result is tested, so the failing and the successful way out both release the
  // key.
  RegCloseKey(key);
  if (found != ERROR_SUCCESS) return false;
  *identifier = _wtoi(name);
  return true;
}

bool RemoveNotification() {
  // A type above kMessageEmail is treated as SMS, which keeps the index from running past the end
  // of the class table.
  const WCHAR* classText =
      kMessageClasses[Kept.ShownMessageType <= kMessageEmail ? Kept.ShownMessageType : kMessageSms];
  int found = 0;
  if (!FindFirstNotification(classText, &found)) return false;
  DWORD identifier = static_cast<DWORD>(found);
  CLSID clsid{};
  // One text serves twice: as the name of the registry key searched above and, parsed here, as the
  // CLSID that SHNotificationRemove wants. Both uses need the braces.
  CLSIDFromString(classText, &clsid);
  SHNotificationRemove(&clsid, identifier);
  if (LockSettings.DebugOn) LogPrintf(u"Remove Notification %d(%0X)", static_cast<int>(identifier), clsid.Data1);
  return true;
}

void DismissReminderBubble() {
  HWND bubble = FindPeerWindow(kNotifyBubbleName);
  // Posted rather than sent, so the lock screen does not wait for the window that owns the bubble.
  if (bubble) PostMessageW(bubble, WM_COMMAND, kCloseBubbleCommand, kCloseBubbleSource);
}

void MarkReadMessage(BYTE type) {
  // Logged before the request is handed over, under the message's own name and with the type as
  // its number.
  if (LockSettings.DebugOn) LogPrintf(u"%s %d", MessageName(kWatcherWindowName, WM_MarkReadMessage), static_cast<int>(type));
  PostToWatcher(WM_MarkReadMessage, type, 0);
}
