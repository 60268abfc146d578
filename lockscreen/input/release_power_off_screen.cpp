// Touch-up on the power-off screen: the held cancel button closes it; any other release
// gives the screen its full 20 s again.
#include "lockscreen/input/release_power_off_screen.h"

#include "lockscreen/input/touch_state.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

void ReleasePowerOffScreen() {
  // Not built yet: the power-off screen; a held cancel button released inside it closes the screen
  // at once (timer 1051 with 0 ms) and nothing else happens.
  Touch.EndHeld = 0;
  SetTimer(LockState.LockWindow, kTimerPowerOffClose, kPowerOffCloseMs, nullptr);
}

