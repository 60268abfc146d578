// OnLocked and OnUnlocked.
#include "watcher/lock_bookkeeping.h"

#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "watcher/held_windows.h"
#include "watcher/reminder_options.h"
#include "watcher/slide_access.h"
#include "watcher/telephony.h"
#include "watcher/unattended_mode.h"
#include "watcher/watcher_state.h"
#include "watcher/watcher_timers.h"

void OnLocked() {
  Watcher.Locked = 1;
  SubclassManila();
  SubclassDesktop();
  SaveReminderOption();
  DisableReminderOption();
  Watcher.ReminderTick = 0;
  StopUnattendedMode();
  SaveMouseActionMethod();
  if (Watcher.DebugOn) LogPrintf(u"Locked %d", static_cast<int>(Watcher.DisplayOff.load()));
  PostToSlide(WM_LockConfirmed, 1);
}

void OnUnlocked() {
  Watcher.Locked = 0;
  KillTimer(Watcher.OwnWindow, WM_WakeUpDelay);
  UnsubclassManila();
  UnsubclassDesktop();
  RestoreReminderOption();
  StartUnattendedMode();
  CurrentLineClose();
  RestoreMouseActionMethod();
  if (Watcher.DebugOn) LogPrintf(u"Unlocked");
  Watcher.LastUnlockTick = GetTickCount();
  PostToSlide(WM_LockConfirmed, 0);
}
