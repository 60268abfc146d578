// The rows of the lock window's timer table. A timer that stops itself does so first, so
// that a row that blocks (a fade-in's frames) is not fired again meanwhile.
#include "lockscreen/lock_timer_events.h"

#include "library/log_file.h"
#include "lockscreen/lock_fade_in.h"
#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "lockscreen/lock_timers.h"
#include "lockscreen/lock_window_values.h"
#include "lockscreen/redraw_screen.h"
#include "lockscreen/screen_state.h"
#include "platform/window.h"

namespace {

// The last tick of the repeated lock (the ticks are counted from 0).
constexpr BYTE kLastRepeatTick = 8;

// Timer 1032 (period 0): the lock screen fades in and takes the lock.
void OnFadeInTimer() {
  KillTimer(LockWindow, kTimerFadeIn);
  if (LockSettings.DebugOn) LogPrintf(u"WM_Starting");
  FadeInStart(true);
}

// Timer 1048: while the lock is held each tick brings the lock screen up again, so that a
// window that came up over it does not stay in front; nine ticks in all.
void OnRepeatLockTimer() {
  if (LockSettings.DebugOn)
    LogPrintf(u"WM_StartRepeatLock %d(%d) S=%d", static_cast<int>(LockActive), static_cast<int>(RepeatTicks),
              static_cast<int>(ScreenState));
  if (LockActive)
    FadeInStart(false);
  else
    KillTimer(LockWindow, kTimerRepeatLock);
  if (RepeatTicks == kLastRepeatTick) KillTimer(LockWindow, kTimerRepeatLock);
  RepeatTicks += 1;
  RequestRedraw(0);
}

// Timer 1029 (66 ms): the slider's step and the pending redraw. It runs until the lock
// screen's animation tick finds nothing moving.
void OnScreenTimer() {
  // With the slider: StepSliderByTimer() here unless `SliderDone`.
  DrawPendingRedraw();
  // With the slider: the inertia step here.
}

}  // namespace

void HandleLockTimer(UINT_PTR id) {
  switch (id) {
    case kTimerScreen:
      OnScreenTimer();
      break;
    case kTimerFadeIn:
      OnFadeInTimer();
      break;
    case kTimerRepeatLock:
      OnRepeatLockTimer();
      break;
    default:
      break;
  }
}
