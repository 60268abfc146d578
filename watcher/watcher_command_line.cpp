// HandOverCommandLine.
#include "watcher/watcher_command_line.h"

#include "messages/command_lines.h"
#include "messages/message_numbers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/text/wide_strings.h"
#include "platform/windows/window.h"
#include "watcher/exe_paths.h"
#include "watcher/power_thread.h"
#include "watcher/slide_access.h"
#include "watcher/slide_wake.h"
#include "watcher/unread_counts.h"
#include "watcher/watcher_state.h"

// Decides whether this start only passes a request on. "-slide" and "-reset" are handled before
// the search for a running watcher, so they work without one; everything after that search needs
// one, and returns false if none is found. If several switches are given, the first one tested
// wins.
bool HandOverCommandLine(const WCHAR* commandLine) {
  ReadPowerStatus();
  if (HasSwitch(commandLine, kSwitchSlide)) {
    // This process has not read the settings, so the program paths are still empty here.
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
  // Watcher.KeloWindow starts null in this new process; this search fills it for the next line.
  FindSlideWnd();
  if (HWND kelo = Watcher.KeloWindow) PostMessageW(kelo, WM_CLOSE, 0, 0);
  PostMessageW(running, WM_CLOSE, HasSwitch(commandLine, kSwitchNoMessage) ? 0 : 1, 0);
  return true;
}
