// The program run after an unlock, the call history and the reminder bubble.
#include "lockscreen/screens/unlock_targets.h"

#include <cstdint>
#include <cstring>

#include "library/config_values.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "lockscreen/screens/platform_notifications.h"
#include "lockscreen/screens/slide_to_view.h"
#include "lockscreen/settings/lock_settings.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/processes/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/shell/notifications.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

// UnlockRunEXE is read into a buffer one unit longer than the value may be, so that a value
// that fills the read is still terminated; such a value is too long.
constexpr DWORD kRunExeUnits = MAX_PATH;
// The class of the reminder notifications.
const WCHAR* const kReminderClass = u"{15F11F90-8A5F-454C-89FC-BA9B7AAB0CAD}";

}  // namespace

bool RunUnlockExe() {
  WCHAR path[kRunExeUnits + 1] = {};
  HKEY key = OpenConfigurationKey();
  if (!key) return false;
  DWORD type = 0;
  DWORD bytes = kRunExeUnits * sizeof(WCHAR);
  LONG read = RegQueryValueExW(key, u"UnlockRunEXE", nullptr, &type, reinterpret_cast<BYTE*>(path), &bytes);
  RegCloseKey(key);
  path[kRunExeUnits] = 0;
  if (read != ERROR_SUCCESS || type != REG_SZ || wcslen(path) >= kRunExeUnits || !FileExists(path)) return false;
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.lpFile = path;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info) && LockSettings.DebugOn) LogPrintf(u"UnlockRunEXE not started: %s", path);
  return true;
}

void OpenCallHistory() {
  if (RunQxVExe(0)) return;
  HWND phone = FindWindowW(kPhoneProgramWindowName, nullptr);
  if (phone) PostMessageW(phone, WM_DialerShowHistory, 0, 0);
}

void RefreshNotification() {
  if (RunQxVExe(7)) return;
  int id = 0;
  if (!FindFirstNotification(kReminderClass, &id)) return;
  if (LockSettings.DebugOn) LogPrintf(u"Refresh Notification a=%d", id);
  if (id == 0) return;
  SHNOTIFICATIONDATA data = {};
  data.cbStruct = sizeof data;
  data.dwID = static_cast<DWORD>(id);
  CLSIDFromString(kReminderClass, &data.clsid);
  data.grfFlags = SHNF_FORCEMESSAGE | SHNF_DISPLAYON | SHNF_SILENT;
  SHNotificationUpdate(SHNUM_FLAGS, &data);
  if (LockSettings.DebugOn) {
    uint32_t words[2];
    static_assert(sizeof(CLSID) >= sizeof words);
    std::memcpy(words, &data.clsid, sizeof words);
    LogPrintf(u"Refresh Notification %d(%0X) o=%0X", id, words[0], words[1]);
  }
}
