// OnLocked and OnUnlocked.
#include "watcher/lock_bookkeeping.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/slide_access.h"
#include "watcher/telephony.h"
#include "watcher/unattended_mode.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

void OnLocked() {
  Watcher.Locked = 1;
  // Not built yet: the home screen's and the desktop's windows held, and the system's
  // notification pop-ups saved and switched off.
  Watcher.ReminderTick = 0;
  StopUnattendedMode();
  // Not built yet: the stylus's mouse action saved.
  if (Watcher.DebugOn) LogPrintf(u"Locked %d", static_cast<int>(Watcher.DisplayOff.load()));
  PostToSlide(WM_LockConfirmed, 1);
}

void OnUnlocked() {
  Watcher.Locked = 0;
  KillTimer(Watcher.OwnWindow, WM_WakeUpDelay);
  // Not built yet: the home screen's and the desktop's windows let go, and the system's
  // notification pop-ups restored.
  StartUnattendedMode();
  CurrentLineClose();
  // Not built yet: the stylus's mouse action restored.
  if (Watcher.DebugOn) LogPrintf(u"Unlocked");
  Watcher.LastUnlockTick = GetTickCount();
  PostToSlide(WM_LockConfirmed, 0);
}
