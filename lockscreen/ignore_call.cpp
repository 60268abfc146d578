// IgnoreCall: the incoming call is ignored (or, with the end key, ended).
#include "lockscreen/call_flags.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_timers.h"
#include "lockscreen/touch_and_keys.h"
#include "lockscreen/watcher_link.h"
#include "messages/message_numbers.h"

void IgnoreCall(UINT key) {
  KillAllTimer(0);
  PostToWatcher(WM_PhoneKey, key, 0);
  if (LockSettings.SendBusySMS && !CallerWithheld) BusySmsPending = 1;
}
