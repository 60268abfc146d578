// Reloading the large clock.
#include "lockscreen/clock/reload_clock.h"

#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_tick.h"
#include "lockscreen/clock/clock_values.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/clock_format.h"
#include "lockscreen/window/lock_state.h"

// Resets the clock's shared state and then ticks it once; the tick comes last because it compares
// the time with the values cleared here.
void ReloadClock() {
  for (Surface& cell : ClockFace.cells) ReleaseSurface(&cell, false);
  LoadClockFormat();
  Clock.clockText[0] = 0;
  Clock.previousMinute = kNoClockValue;
  Clock.previousHour = kNoClockValue;
  Clock.previousHourHand = kNoClockValue;
  // Set before the tick, since UpdateTime returns at once on the caller screens.
  LockState.ScreenState = Screen_Locked;
  UpdateTime(1);
}
