// RedrawScreen and the lock screen's frame.
#include "lockscreen/paint/redraw_screen.h"

#include "library/blit.h"
#include "library/display.h"
#include "library/frame_recording.h"
#include "lockscreen/paint/call_screen.h"
#include "lockscreen/pad/pad_frames.h"
#include "lockscreen/paint/frame_step.h"
#include "lockscreen/paint/lock_background.h"
#include "lockscreen/paint/notification_panel.h"
#include "lockscreen/paint/opacities.h"
#include "lockscreen/paint/paint_lock_screen.h"
#include "lockscreen/paint/power_off_painter.h"
#include "lockscreen/paint/top_bar_layers.h"
#include "lockscreen/screens/incoming_call.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/settings/sound_plans.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/volume/volume_painter.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"

// Builds whole frames: RedrawScreen opens a frame, lets ScreenState choose the painter, and closes
// and presents it. In most cases the painter runs first and the step functions follow, so a frame
// is painted from one state and the next sees the advanced one. The lock screen and the screens
// sharing its case are painted through DrawLockScreenFrame inside a recorded frame.
// RedrawWithHaptic and DrawPendingRedraw are entries that ask for the usual full-opacity frame.
bool RedrawScreen(uint8_t fg, uint8_t bg) {
  if (LockState.RelockAfterCall) return false;
  Display* screen = &LockState.LockDisplay;
  BeginFrame(screen);
  switch (LockState.ScreenState) {
    case Screen_IncomingCall:
    case Screen_OutgoingCall:
      DrawCallScreen(fg);
      StepCallScreenFrame();
      StepBlinkCounters();
      break;
    case Screen_RingVolume:
      PaintRingVolume();
      StepBlinkCounters();
      break;
    case Screen_InCallVolume:
      PaintInCallVolume();
      StepBlinkCounters();
      break;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      DrawPadSliding(0, fg, bg);
      StepPadFrame();
      StepBlinkCounters();
      break;
    case Screen_BusySmsDesktop:
      // The wallpaper surface holds the dimmed picture of the desktop here.
      CopyToBackBuffer(&Wallpapers.Picture, screen, kOpaque);
      DrawNotificationPanel(fg);
      StepNotificationPanel();
      break;
    case Screen_PowerOff:
      DrawPowerOffScreen(fg);
      StepBlinkCounters();
      break;
    case Screen_Locked:
    case Screen_BusySmsLocked:
    case Screen_Reminder:
    case Screen_Message:
    case Screen_MissedCalls:
    case Screen_Tasks:
      // Most of the lock screen stays the same from frame to frame: its draws are kept and
      // only where they differ from the last frame's are the pixels drawn again.
      BeginRecordedFrame(&LockState.LockFrames, screen);
      DrawLockScreenFrame(fg, bg);
      DrawNotificationPanel(fg);
      EndRecordedFrame(&LockState.LockFrames);
      // Stepping waits until the recording is closed, so no animation value changes between the
      // draws of one recorded frame. DrawLockScreenFrame does not step by itself, which leaves
      // exactly one lock-screen step per frame here.
      StepLockScreenFrame();
      StepNotificationPanel();
      break;
    default:
      // No screen has this state: the frame goes out unchanged.
      break;
  }
  EndFrame(screen);
  return PresentFrame(screen);
}

// The vibration is posted whether or not the frame was presented, so it also comes when
// RedrawScreen returns false while waiting to lock again. The result speaks only for the frame.
bool RedrawWithHaptic() {
  bool presented = RedrawScreen(kOpaque, kOpaque);
  if (LockSettings.HapticFeedback) PostToWatcher(WM_Vibrate, kHapticVibrationMs, 0);
  return presented;
}

void DrawLockScreenFrame(uint8_t fg, uint8_t bg) {
  const CurtainsDrawn curtains = DrawLockBackgroundUnderCurtains(bg);
  // The full background is drawn only if neither curtain was; otherwise the call above has already
  // dealt with the background. The same record goes to PaintLockScreen, so it must be taken before
  // the layers are painted.
  if (!curtains.bottom && !curtains.top) DrawLockBackground(bg);
  PaintLockScreen(fg, curtains);
  // The top bar follows the layers so that it lies over them, and its band comes first so that the
  // status and the centre stay visible on it.
  DrawTopCurtain(kTopmostCurtainOpacity);
  PaintTopBarStatus();
  DrawTopBarCentre();
}

void DrawPendingRedraw() {
  if (!LockState.RedrawPending) return;
  // The window is raised before drawing, and only for a call that is still coming in and has no
  // busy-SMS offer pending.
  if (LockState.ScreenState == Screen_IncomingCall && !LockState.BusySmsPending && IsIncomingCall())
    SetForegroundWindow(LockState.LockWindow);
  RedrawScreen(kOpaque, kOpaque);
}
