// MoveTaskBarOff and MoveTaskBarBack.
#include "watcher/task_bar.h"

#include "library/log_file.h"
#include "platform/kernel/system_info.h"
#include "platform/windows/window.h"
#include "watcher/watcher_state.h"

// Moves the shell's task bar out of sight and back, relying on `Watcher.TaskBar` and
// `Watcher.TaskBarHeight` being set beforehand.
void MoveTaskBarOff() {
  HWND bar = Watcher.TaskBar;
  if (!bar) return;
  RECT r{};
  if (!GetWindowRect(bar, &r) || r.top != 0) return;
  if (Watcher.DebugOn) LogPrintf(u"Hide TaskBar");
  // A height of 26 puts the top at -26, so the next call sees a nonzero top and returns.
  MoveWindow(bar, -1, -Watcher.TaskBarHeight.load(), 0, 0, FALSE);
}

void MoveTaskBarBack() {
  if (Watcher.DebugOn) LogPrintf(u"UnHide TaskBar");
  HWND bar = Watcher.TaskBar;
  if (!bar) return;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  MoveWindow(bar, 0, 0, work.right, Watcher.TaskBarHeight.load(), FALSE);
  UpdateWindow(bar);
}
