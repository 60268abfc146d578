// Posting and sending to the watcher's window.
#include "lockscreen/watcher_link.h"

#include "platform/windows/window.h"
#include "watcher/messages.h"

// Looks the watcher's window up anew for each message, so a watcher started later or restarted is
// still reached; without a window the result is 0.
BOOL PostToWatcher(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND watcher = FindWindowW(kWatcherWindowName, kWatcherWindowName);
  if (!watcher) return 0;
  return PostMessageW(watcher, message, wParam, lParam);
}

// Waits for the watcher's answer, so a 0 can be that answer or a missing window.
LRESULT SendToWatcher(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND watcher = FindWindowW(kWatcherWindowName, kWatcherWindowName);
  if (!watcher) return 0;
  return SendMessageW(watcher, message, wParam, lParam);
}
