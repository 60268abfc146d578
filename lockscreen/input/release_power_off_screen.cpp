// Touch-up on the power-off screen: the held cancel button closes it; any other release
// gives the screen its full 20 s again.
#include "lockscreen/input/release_power_off_screen.h"

#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

void ReleasePowerOffScreen() {
  if (Touch.EndHeld && IsInPowerOffCancel(Touch.TouchX, Touch.TouchY)) {
    SetTimer(LockState.LockWindow, kTimerPowerOffClose, 0, nullptr);
    return;
  }
  Touch.EndHeld = 0;
  SetTimer(LockState.LockWindow, kTimerPowerOffClose, kPowerOffCloseMs, nullptr);
}

