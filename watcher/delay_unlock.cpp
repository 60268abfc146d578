// DelayUnlock and its timer.
#include "watcher/delay_unlock.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"
#include "watcher/delay_sums.h"
#include "watcher/slide_access.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

// Splits an unlock into two steps joined by a timer on the watcher's window: this one sets
// DelayUnlockPending, and OnDelayUnlocked later posts the unlock and clears the flags. A repeated
// call while locked restarts the wait.
void DelayUnlock() {
  HWND own = Watcher.OwnWindow;
  if (Watcher.Locked) {
    Watcher.DelayUnlockPending = 1;
    KillTimer(own, WM_WakeUpDelay);
    SetTimer(own, WM_DelayUnlocked, WaitMs(DelayedUnlockMs()), nullptr);
  } else {
    Watcher.PowerConnected = 0;
  }
  if (Watcher.DebugOn)
    LogPrintf(u"Delay Unlock L=%d DU=%d PC=%d", static_cast<int>(Watcher.Locked.load()),
              static_cast<int>(Watcher.DelayUnlockPending.load()), static_cast<int>(Watcher.PowerConnected.load()));
}

void OnDelayUnlocked() {
  KillTimer(Watcher.OwnWindow, WM_DelayUnlocked);
  if (Watcher.DebugOn) LogPrintf(u"WM_DelayUnlocked");
  // Locked is tested again because it may have changed during the wait; PowerConnected goes into
  // the post before it is cleared below.
  if (Watcher.Locked) PostToSlide(WM_Unlocked, Watcher.PowerConnected.load());
  Watcher.DelayUnlockPending = 0;
  Watcher.PowerConnected = 0;
}
