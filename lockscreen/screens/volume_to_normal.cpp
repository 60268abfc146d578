// VolumeControl2Normal: the ring-volume or in-call volume control closes.
//
// Opened over another program, the control leaves with the lock window and that program
// comes back. While the lock is held the volume keys must not open a way past it: the
// lock screen comes back in front with its timers, and nothing else is brought forward.
#include "lockscreen/screens/volume_to_normal.h"

#include "library/log_file.h"
#include "lockscreen/screens/restore_background.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/volume/in_call_phone.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"

void VolumeControl2Normal() {
  if (LockState.ScreenState != Screen_RingVolume && LockState.ScreenState != Screen_InCallVolume) return;
  PostToWatcher(WM_VolumeControl, 0, 0);
  if (LockSettings.DebugOn) LogPrintf(u"VolumeControl2Normal %0X", HwndToId(Kept.PreviousForeground));
  if (LockState.LockActive) {
    Kept.PreviousForeground = nullptr;
    LockState.ScreenState = Screen_Locked;
    SetAllTimer();
  } else {
    if (Kept.PreviousForeground) {
      if (IsWindowVisible(Kept.PreviousForeground)) {
        ShowWindow(Kept.PreviousForeground, SW_SHOW);
        SetForegroundWindow(Kept.PreviousForeground);
      }
      Kept.PreviousForeground = nullptr;
    }
    LockState.ScreenState = Screen_Locked;
    KillAllTimer(1);
    ShowWindow(LockState.LockWindow, SW_HIDE);
  }
  RestoreBackground();
  ClosePhoneDevice();
}
