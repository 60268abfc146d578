// Kelo started on its own starts the watcher with "-show" and leaves the rest to it.
#include "lockscreen/window/start_watcher.h"

#include "library/debug_on.h"
#include "library/log_file.h"
#include "lockscreen/window/lock_state.h"
#include "messages/command_lines.h"
#include "messages/program_names.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/processes/shell_execute.h"
#include "platform/text/format.h"
#include "platform/windows/window.h"

void StartPexo2() {
  WCHAR path[MAX_PATH] = {};
  swprintf(path, u"%s\\%s", LockState.InstallFolder, kWatcherProgramFile);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = path;
  info.lpParameters = kSwitchShow;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info)) {
    // Kelo ends right after this, before its log would be opened: with `DebugOn` the log
    // is opened here so that the failed start is on record.
    DWORD error = GetLastError();
    if (ReadDebugOn()) {
      OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
      LogPrintf(u"StartPexo2 %s failed (%d)", path, static_cast<int>(error));
    }
    return;
  }
  // The handle is not used; close it rather than keep it for the program's life.
  if (info.hProcess) CloseHandle(info.hProcess);
}
