// Posting and sending to the watcher's window.
#include "lockscreen/window/watcher_link.h"

#include "messages/peer_windows.h"
#include "messages/program_names.h"

BOOL PostToWatcher(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostToPeer(kWatcherWindowName, message, wParam, lParam);
}

LRESULT SendToWatcher(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendToPeer(kWatcherWindowName, message, wParam, lParam);
}
