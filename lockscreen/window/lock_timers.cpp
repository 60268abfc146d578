// The lock window's screen-off, redraw and clock timers.
#include "lockscreen/window/lock_timers.h"

#include "library/display.h"
#include "library/log_file.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

void ArmTimer(UINT_PTR id, BYTE seconds) {
  if (seconds)
    SetTimer(LockState.LockWindow, id, static_cast<UINT>(seconds) * 1000u, nullptr);
  else
    KillTimer(LockState.LockWindow, id);
}

}  // namespace

void SetOffLCD(BYTE batterySeconds, BYTE externalSeconds) {
  if (LockSettings.DebugOn)
    LogPrintf(u"SetOffLCD %d(AC=%d)", static_cast<int>(batterySeconds), static_cast<int>(externalSeconds));
  LockState.OffLcdArmTick = GetTickCount();
  ArmTimer(kTimerOffLcd, batterySeconds);
  ArmTimer(kTimerAcOffLcd, externalSeconds);
}

void SetScreenTimer() {
  SetTimer(LockState.LockWindow, kTimerScreen, kScreenTimerMs, nullptr);
  if (LockSettings.DebugOn) LogPrintf(u"Set Screen Timer");
}

void KillScreenTimer() {
  KillTimer(LockState.LockWindow, kTimerScreen);
  if (LockSettings.DebugOn) LogPrintf(u"Kill Screen Timer");
}

void RequestRedraw(BYTE noRepaint) {
  if (IsDisplaySuspended(&LockState.LockDisplay) || noRepaint || LockState.RedrawPending) return;
  LockState.RedrawPending = 1;
  SetScreenTimer();
}

void SetAllTimer() {
  SetScreenTimer();
  RequestRedraw(0);
  SetTimer(LockState.LockWindow, kTimerClock, kClockTimerMs, nullptr);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  if (LockSettings.DebugOn) LogPrintf(u"SetAllTimer");
}

void KillAllTimer(BYTE suspend) {
  SetOffLCD(0, 0);
  KillScreenTimer();
  if (suspend) SuspendDisplay(&LockState.LockDisplay);
  LockState.RedrawPending = 0;
  KillTimer(LockState.LockWindow, kTimerClock);
  if (LockSettings.DebugOn) LogPrintf(u"KillAllTimer s=%d", static_cast<int>(suspend));
}

void ResetAnimLCD() {
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  LockAnimation.glintPassCounter = 1;
  if (LockSettings.DebugOn) LogPrintf(u"ResetAnimLCD");
  RequestRedraw(0);
}
