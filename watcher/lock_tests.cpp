// IsAlreadyLocked and IsSyncing.
#include "watcher/lock_tests.h"

#include "library/log_file.h"
#include "platform/windows/window.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"

BYTE IsAlreadyLocked() {
  FindSlideWnd();
  HWND kelo = Watcher.KeloWindow;
  HWND foreground = GetForegroundWindow();
  if (Watcher.DebugOn) LogPrintf(u"Already Locked? %0X(%0X)", HwndToId(foreground), HwndToId(kelo));
  return (kelo && foreground == kelo) ? 1 : 0;
}

BYTE IsSyncing() {
  BYTE syncing = Watcher.Syncing == 1 ? 1 : 0;
  if (Watcher.DebugOn) LogPrintf(u"Syncing? %d", static_cast<int>(syncing));
  return syncing;
}
