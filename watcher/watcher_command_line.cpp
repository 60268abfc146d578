// HasSwitch and HandOverCommandLine.
#include "watcher/watcher_command_line.h"

#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "watcher/exe_paths.h"
#include "watcher/messages.h"
#include "watcher/slide_access.h"
#include "watcher/slide_wake.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_state.h"

bool HasSwitch(const WCHAR* commandLine, const WCHAR* switchText) {
  if (!commandLine || !switchText) return false;
  size_t length = wcslen(switchText);
  if (wcslen(commandLine) < length) return false;
  return _wcsnicmp(commandLine, switchText, length) == 0;
}

bool HandOverCommandLine(const WCHAR* commandLine) {
  if (HasSwitch(commandLine, kSwitchSlide)) {
    ComputeExePaths();
    WakeSlide(1, 0);
    return true;
  }
  if (HasSwitch(commandLine, kSwitchReset)) {
    ResetUnreadCounts();
    return true;
  }
  HWND running = FindPeerWindow(kWatcherWindowName);
  if (!running) return false;
  if (HasSwitch(commandLine, kSwitchPassword)) {
    PostToSlide(WM_LOCK_PASSWORD, 0);
    return true;
  }
  FindSlideWnd();
  if (HWND kelo = Watcher.KeloWindow) PostMessageW(kelo, WM_CLOSE, 0, 0);
  PostMessageW(running, WM_CLOSE, HasSwitch(commandLine, kSwitchNoMessage) ? 0 : 1, 0);
  return true;
}
