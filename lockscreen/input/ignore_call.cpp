// IgnoreCall: the incoming call is ignored (or, with the end key, ended).
#include "lockscreen/input/ignore_call.h"

#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"

void IgnoreCall(UINT key) {
  KillAllTimer(0);
  PostToWatcher(WM_PhoneKey, key, 0);
  if (LockSettings.SendBusySMS && !LockState.CallerWithheld) LockState.BusySmsPending = 1;
}
