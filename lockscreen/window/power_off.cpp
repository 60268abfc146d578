// PowerOff: the watcher decided that the phone goes to sleep (its answer to the lock
// screen's suspend request); the lock screen presses the power key for it.
#include "lockscreen/window/power_off.h"

#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/input/key_injection.h"
#include "platform/time/clock.h"

void PowerOff() {
  KillAllTimer(0);
  if (LockSettings.DebugOn) LogPrintf(u"Powering OFF");
  Sleep(60);
  keybd_event(VK_OFF, 0, KEYEVENTF_SILENT, 0);
  keybd_event(VK_OFF, 0, KEYEVENTF_SILENT | KEYEVENTF_KEYUP, 0);
  Sleep(60);
}
