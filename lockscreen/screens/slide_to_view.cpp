// RunQxVExe, the built-in targets and SendBusySmsReply.
#include "lockscreen/screens/slide_to_view.h"

#include "library/caller_values.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/processes/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"

namespace {

constexpr UINT kValueUnits = 260;  // at most 259 characters
constexpr char16_t kSlotsKey[] = u"Software\\Dovra\\Kelo\\QxVEXE";
constexpr char16_t kMessagesKey[] = u"System\\State\\Messages";
constexpr char16_t kFlexMailKey[] = u"Software\\Apps\\WebIS FlexMail 4";
constexpr char16_t kWindowsLiveKey[] = u"Services\\Windows Live\\Paths";
constexpr char16_t kMessaging[] = u"tmail.exe";

// A failed read and an empty value look the same to callers: false, with `out` empty. `out` must
// hold kValueUnits characters, since the last one is always overwritten with the terminator.
bool ReadText(HKEY root, const WCHAR* key, const WCHAR* name, WCHAR* out) {
  out[0] = 0;
  if (FAILED(RegistryGetString(root, key, name, out, kValueUnits))) out[0] = 0;
  out[kValueUnits - 1] = 0;
  return out[0] != 0;
}

// `parameters` may be null for a program started without arguments. The result says only whether
// the start succeeded; nothing waits for the program.
bool Start(const WCHAR* file, const WCHAR* parameters) {
  SHELLEXECUTEINFO info = {};
  info.cbSize = sizeof info;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteEx(&info) != FALSE;
}

// The account name is quoted so that one with spaces stays a single argument, as in -service "My
// Mail" -open "inbox".
void OpenInbox(const WCHAR* account) {
  const std::u16string parameters = u"-service " + QuoteArgument(account) + u" -open \"inbox\"";
  Start(kMessaging, parameters.c_str());
}

}  // namespace

std::u16string QuoteArgument(const WCHAR* value) {
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (const WCHAR* p = value; p && *p; ++p) {
    // A dropped quote leaves the backslash count alone: in a\" the backslash still ends up last
    // before the closing quote, so it must still be doubled.
    if (*p == u'"') continue;
    backslashes = *p == u'\\' ? backslashes + 1 : 0;
    out += *p;
  }
  out.append(backslashes, u'\\');
  out += u'"';
  return out;
}

bool RunQxVExe(int slot) {
  WCHAR name[16] = {}, file[kValueUnits] = {}, parameters[kValueUnits] = {};
  _snwprintf(name, 16, u"%dFile", slot);
  if (!ReadText(HKEY_CURRENT_USER, kSlotsKey, name, file)) return false;
  _snwprintf(name, 16, u"%dParameters", slot);
  // The result is ignored because parameters are optional; an empty buffer is passed on as null
  // below.
  ReadText(HKEY_CURRENT_USER, kSlotsKey, name, parameters);
  // The slot's program counts as opened even when it cannot be started: the built-in target
  // is not tried then.
  if (!Start(file, parameters[0] ? parameters : nullptr) && LockSettings.DebugOn)
    LogPrintf(u"QxVEXE %d not started: %s", slot, file);
  return true;
}

// The user's program for the slot wins over everything. Without one, LockNotification hands the
// type to the watcher; otherwise the built-in inbox opens here, and a type outside 2 to 4 does
// nothing.
void OpenMessaging(int type) {
  if (RunQxVExe(type)) return;
  if (LockSettings.LockNotification) {
    PostToWatcher(WM_OpenMessage, static_cast<WPARAM>(type), 0);
  } else if (type == 2) {
    OpenSMSInbox();
  } else if (type == 3 || type == 4) {
    OpenAccountInbox(type);
  }
}

void OpenSMSInbox() {
  if (RunQxVExe(2)) return;
  OpenInbox(u"SMS");
}

void OpenAccountInbox(int type) {
  if (RunQxVExe(type)) return;
  WCHAR account[kValueUnits] = u"MMS";
  // Type 3 skips the registry read and keeps the preset MMS. Type 4 overwrites it with the last
  // receiving account, and opens nothing when none is recorded.
  if (type == 4 && !ReadText(HKEY_CURRENT_USER, kMessagesKey, u"Last Received Account", account)) return;
  OpenInbox(account);
}

void OpenPhone() {
  if (!RunQxVExe(1)) Start(u"cprog.exe", nullptr);
}

void OpenTasks() {
  if (!RunQxVExe(8)) Start(u"tasks.exe", nullptr);
}

void OpenWindowsLive() {
  if (RunQxVExe(6)) return;
  WCHAR program[kValueUnits] = {};
  // With no launcher path in the registry nothing starts, as there is no fixed program name to
  // fall back on.
  if (ReadText(HKEY_LOCAL_MACHINE, kWindowsLiveKey, u"AppLauncher", program)) Start(program, nullptr);
}

void OpenFlexMail() {
  if (RunQxVExe(5)) return;
  WCHAR folder[kValueUnits] = {}, program[kValueUnits] = {};
  if (!ReadText(HKEY_LOCAL_MACHINE, kFlexMailKey, u"InstallDir", folder)) return;
  _snwprintf(program, kValueUnits, u"%s\\flexmail.exe", folder);
  Start(program, nullptr);
}

// Without a stored caller number no message is opened. Number and text both pass through
// QuoteArgument, so double quotes in the busy text are lost.
void SendBusySmsReply() {
  WCHAR number[kValueUnits] = {};
  if (!ReadText(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNumberValue, number)) return;
  const std::u16string parameters =
      u"-service \"SMS\" -to " + QuoteArgument(number) + u" -body " + QuoteArgument(LangTexts.BusySMSBody);
  Start(kMessaging, parameters.c_str());
}
