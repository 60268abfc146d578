// BroadcastState and PostAndRepeatLock.
#include "watcher/state_broadcast.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "watcher/client_table.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"

// Passes state messages to Kelo and, in a broadcast, then to the clients, which get lParam 0 where
// Kelo gets DisplayOff.
void BroadcastState(UINT msg, WPARAM wParam) {
  PostToSlide(msg, wParam);
  PostToClients(msg, wParam, 0);
}

void PostAndRepeatLock(UINT msg, WPARAM count) {
  PostToSlide(msg, count);
  if (!Watcher.LockNotification || Watcher.DisplayOff || !Watcher.Locked) return;
  if (Watcher.DebugOn) LogPrintf(u"Post & Repeat Lock %d", static_cast<int>(count));
  // A count of 0 is posted once above and sets off no repeat.
  if (count != 0 && !Watcher.Talking) PostToSlide(WM_RepeatLock, 0);
}
