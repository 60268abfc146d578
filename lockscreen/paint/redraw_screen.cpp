// RedrawScreen and the lock screen's frame.
#include "lockscreen/paint/redraw_screen.h"

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/paint/lock_painters.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/lock_fade_in.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/message_numbers.h"
#include "platform/window.h"

namespace {

constexpr WPARAM kHapticMs = 35;

// The lock screen and the panels over it.
void DrawLockScreenStates(uint8_t fg, uint8_t bg) {
  const CurtainsDrawn curtains = DrawLockBackgroundUnderCurtains(bg);
  if (!curtains.bottom && !curtains.top) DrawLockBackground(bg);
  PaintLockScreen(fg, curtains);
  DrawTopCurtain(12);
  // With the top bar: PaintTopBarStatus() here.
  DrawTopBarCentre();
  // With the notification panels: DrawNotificationPanel(fg) here.
}

}  // namespace

bool RedrawScreen(uint8_t fg, uint8_t bg) {
  if (LockState.RelockAfterCall) return false;
  BeginFrame(&LockState.LockDisplay);
  switch (LockState.ScreenState) {
    case Screen_IncomingCall:
    case Screen_OutgoingCall:
      // With the caller screen: DrawCallScreen(fg), then StepBlinkCounters().
      break;
    case Screen_RingVolume:
      // With the volume control: PaintRingVolume(), then StepBlinkCounters().
      break;
    case Screen_InCallVolume:
      // With the volume control: PaintInCallVolume(), then StepBlinkCounters().
      break;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      // With the PIN pad: DrawPadSliding(0, fg, bg), then StepBlinkCounters().
      break;
    case Screen_BusySmsDesktop:
      // The wallpaper surface holds the dimmed picture of the desktop here.
      CopyToBackBuffer(&Wallpapers.Picture, &LockState.LockDisplay, 32);
      // With the notification panels: DrawNotificationPanel(fg) here.
      break;
    case Screen_PowerOff:
      // With the power-off screen: DrawPowerOffScreen(fg), then StepBlinkCounters().
      break;
    case Screen_Locked:
    case Screen_BusySmsLocked:
    case Screen_Reminder:
    case Screen_Message:
    case Screen_MissedCalls:
    case Screen_Tasks:
      DrawLockScreenStates(fg, bg);
      break;
    default:
      // No screen has this state: the frame goes out unchanged.
      break;
  }
  EndFrame(&LockState.LockDisplay);
  return PresentFrame(&LockState.LockDisplay);
}

bool RedrawWithHaptic() {
  bool presented = RedrawScreen(32, 32);
  if (LockSettings.HapticFeedback) PostToWatcher(WM_Vibrate, kHapticMs, 0);
  return presented;
}

void DrawLockScreenFrame(uint8_t fg, uint8_t bg) {
  const CurtainsDrawn curtains = DrawLockBackgroundUnderCurtains(bg);
  if (!curtains.bottom && !curtains.top) DrawLockBackground(bg);
  PaintLockScreen(fg, curtains);
  DrawTopCurtain(12);
  // With the top bar: PaintTopBarStatus() here.
  DrawTopBarCentre();
  // With the top bar: StepBlinkCounters() here.
}

void DrawPendingRedraw() {
  if (!LockState.RedrawPending) return;
  if (LockState.ScreenState == Screen_IncomingCall && !LockState.BusySmsPending && IsIncomingCall())
    SetForegroundWindow(LockState.LockWindow);
  RedrawScreen(32, 32);
}
