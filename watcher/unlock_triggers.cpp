// OnStylusChanged and OnSettingChange.
#include "watcher/unlock_triggers.h"

#include "watcher/delay_unlock.h"
#include "watcher/slide_control.h"
#include "watcher/watcher_state.h"

void OnStylusChanged(WPARAM status) {
  BYTE out = static_cast<BYTE>(status & 0xFF);
  Watcher.StylusOut = out;
  if (out) {
    if (Watcher.StylusOutUnlock) DelayUnlock();
  } else if (Watcher.StylusOutUnlock && Watcher.StylusInLock) {
    LockNow();
  }
}

void OnSettingChange(WPARAM what) {
  if (what == kOrientationReset && Watcher.UnlockOnRotate) DelayUnlock();
}
