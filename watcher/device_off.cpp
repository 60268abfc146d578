// OnDeviceOff.
#include "watcher/device_off.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/service_checks.h"
#include "platform/kernel/modules.h"
#include "platform/processes/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "watcher/held_windows.h"
#include "watcher/reminder_options.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

namespace {

// The configured switch-off program started with no command line; false without one.
bool RunShutDownProgram() {
  WCHAR program[MAX_PATH] = {};
  RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, u"ShutDownEXE", program, MAX_PATH);
  // The zeroed buffer stays empty when the value is missing, so this return leaves the lock state
  // untouched.
  if (!program[0] || !FileExistsLogged(program)) return false;
  // From here the watcher gives up its hold on the phone: the lock flag, both subclassings, the
  // reminder option and the line are undone before the program starts.
  Watcher.Locked = 0;
  UnsubclassManila();
  UnsubclassDesktop();
  RestoreReminderOption();
  CurrentLineClose();
  if (Watcher.DebugOn) LogPrintf(u"Shut Down");
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpFile = program;
  info.lpParameters = u"";
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteEx(&info);
  return true;
}

using DeviceOffFunction = void (*)();

// The utility library's switch-off, loaded for the call; false when the library or its
// function is missing.
bool DeviceOffThroughUtil() {
  HMODULE library = LoadLibraryW(u"HTCUtil.dll");
  if (!library) return false;
  auto deviceOff = reinterpret_cast<DeviceOffFunction>(GetProcAddressW(library, u"HTCUtilDeviceOff"));
  if (Watcher.DebugOn) LogPrintf(u"HTCUtilDeviceOff");
  if (deviceOff) deviceOff();
  // Unloaded only after the call has returned, since deviceOff points into the library; the return
  // below merely compares the pointer with null.
  FreeLibrary(library);
  return deviceOff != nullptr;
}

}  // namespace

LRESULT OnDeviceOff() {
  bool started = false;
  // The file's presence alone decides the way: if the library is there but lacks the function,
  // ShutDownEXE is not tried and the result is 0.
  if (FileExistsLogged(kDeviceOffLibrary)) {
    started = DeviceOffThroughUtil();
  } else {
    started = RunShutDownProgram();
  }
  if (!started) return 0;
  Sleep(kDeviceOffPauseMs);
  return 1;
}
