// Touch-down: the held elements of the screen shown, and the grids PressTouch tests.
#include "lockscreen/input/press_touch.h"

#include "library/scale_pixels.h"
#include "lockscreen/input/caller_buttons.h"
#include "lockscreen/input/hit_areas.h"
#include "lockscreen/input/slider_motion.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/dialer_calls.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/power_off_screen.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/volume/volume_touch.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

constexpr int32_t kTapAreaTopUnits = 16;
// The volume bars' touch band: 4 steps above their base line to 19 steps below it.
constexpr int32_t kBarStepsAbove = 4;
constexpr int32_t kBarStepsBelow = 19;

SIZE Size(const Surface& s) { return GetSurfaceSize(&s); }

// The music bar's buttons and its volume knob (lock screen with the bar open).
bool PressMusicBar() {
  if (!(IsFenuTitleShown() && LockSettings.FenuControl && Panels.MusicBarOpen)) return false;
  const ScreenLayoutValues& l = ScreenLayout;
  struct Button {
    const Surface* picture;
    int32_t x;
    BYTE* held;
  } buttons[] = {{&Panels.MusicPlay, l.musicPlayX, &Touch.PlayHeld},
                 {&Panels.MusicForward, l.musicForwardX, &Touch.ForwardHeld},
                 {&Panels.MusicBackward, l.musicBackwardX, &Touch.BackwardHeld}};
  for (const Button& b : buttons) {
    SIZE s = Size(*b.picture);
    if (IsTouchInArea(b.x, l.musicButtonsY, s.cx, s.cy)) {
      *b.held = 1;
      RedrawWithHaptic();
      return true;
    }
  }
  // The volume knob's area is three times the knob in each direction. The knob is drawn at
  // the volume level along the bar.
  SIZE knob = Size(Panels.MusicVolumeKnob);
  SIZE bar = Size(Panels.MusicVolumeOn);
  const int32_t kx = l.musicVolumeBarX + bar.cx * Kept.FenuVolume / 100 - knob.cx / 2;
  const int32_t ky = l.musicVolumeKnobY;
  if (knob.cx > 0 && IsTouchInArea(kx - knob.cx, ky - knob.cy, 3 * knob.cx, 3 * knob.cy)) {
    Touch.VolumeKnobHeld = 1;
    return true;
  }
  return false;
}

// The counter icons: a hit holds that counter and writes the press record.
bool PressCounters() {
  bool hit = false;
  for (int i = LockSettings.LastIconIndex; i >= 0; --i) {
    int32_t left, top, width, height;
    const bool shown = CounterIconArea(i, &left, &top, &width, &height);
    Kept.UnreadCounters[i].pressed = 0;
    if (!hit && shown && IsTouchInArea(left, top, width, height)) {
      Kept.UnreadCounters[i].pressed = 1;
      WritePressRecord();
      hit = true;
    }
  }
  return hit;
}

// The knob's area: half a knob wider on each side, and half a knob taller above unless
// `noExtensionUp` (the slide-to-answer slider).
void PressKnob(bool noExtensionUp) {
  const int32_t kw = SkinImages.knobWidth;
  const int32_t kh = Size(SkinImages.arrows).cy;
  const int32_t top = noExtensionUp ? ScreenLayout.knobY : ScreenLayout.knobY - kh / 2;
  const int32_t bottom = ScreenLayout.knobY + kh;
  if (!LockSettings.NoSoftKey && IsTouchInArea(Slider.KnobX - kw / 2, top, 2 * kw, bottom - top))
    GrabKnob();
  else
    Slider.KnobGrabbed = 0;
}

// The ring-volume screen's two buttons and two bars.
void PressRingVolume() {
  Touch.VibrateButtonHeld = Touch.SilentButtonHeld = Touch.SystemBarTouched = Touch.RingBarTouched = 0;
  const ScreenLayoutValues& l = ScreenLayout;
  const SIZE button = Size(Panels.VolumeButtonPicture);
  const int32_t halfWidth = Panels.VolumeHalfButtonWidth;
  if (IsTouchInArea(l.volumeButtonX, l.volumeButtonRowY, halfWidth, button.cy)) {
    Touch.VibrateButtonHeld = 1;
    return;
  }
  if (IsTouchInArea(l.volumeButtonX, l.volumeLowerButtonRowY, halfWidth, button.cy)) {
    Touch.SilentButtonHeld = 1;
    return;
  }
  const int32_t step = Panels.VolumeSegmentHeight;
  if (step <= 0) return;
  const int32_t barWidth = Size(Panels.VolumeBarPicture).cx;
  const int32_t base = l.volumeBarTop;
  const int32_t top = base - kBarStepsAbove * step, height = (kBarStepsAbove + kBarStepsBelow) * step;
  if (IsTouchInArea(l.volumeLeftBarX, top, barWidth, height))
    PressSystemBar(Touch.TouchY);
  else if (IsTouchInArea(l.volumeRightBarX, top, barWidth, height))
    PressRingBar(Touch.TouchY);
}

void PressInCallVolume() {
  Touch.SystemBarTouched = 0;
  const int32_t step = Panels.VolumeSegmentHeight;
  if (step <= 0) return;
  const int32_t base = ScreenLayout.volumeBarTop;
  if (IsTouchInArea(ScreenLayout.inCallBarX, base - kBarStepsAbove * step, Size(Panels.VolumeBarPicture).cx,
                    (kBarStepsAbove + kBarStepsBelow) * step))
    PressInCallBar(Touch.TouchY);
}

// The PIN pad's and the dialer's key grid.
void PressPadKeys() {
  const int key = PadKeyAt(Touch.TouchX, Touch.TouchY);
  if (key < 0) return;
  for (BYTE& pressed : Touch.PadKeyPressed) pressed = 0;
  Touch.PadKeyPressed[key] = 1;
  RedrawWithHaptic();
  Touch.PressTick = GetTickCount();
  RequestRedraw(0);
}

// The emergency dialer's buttons and backspace key, before its key grid: true when the touch
// ended on one of them (or, while dialling, on anything but the grid).
bool PressDialerButtons() {
  if (LockState.DialerBlinkShown) {
    KillTimer(LockState.LockWindow, kTimerCallTime);
    ClearDialerStatus();
    LockState.DialerBlinkShown = 0;
  }
  Touch.AnswerHeld = Touch.IgnoreHeld = Touch.EndHeld = Touch.BackwardHeld = 0;
  const BYTE dialer = LockState.DialerState;
  const bool inCall = dialer == Dialer_Dialing || dialer == Dialer_Connected;
  if (!LockSettings.NoSoftKey) {
    BYTE* held = nullptr;
    if (!inCall && !LockState.CallPlaced && IsInCallButton()) held = &Touch.AnswerHeld;
    else if (!inCall && IsInCancelButton()) held = &Touch.IgnoreHeld;
    else if (inCall && !PinPad.HangUpPending && IsInEndButton()) held = &Touch.EndHeld;
    if (held) {
      *held = 1;
      RedrawWithHaptic();
      return true;
    }
    if (dialer == Dialer_Dialing) return true;
  }
  if (IsInBackspaceKey()) {
    Touch.BackwardHeld = 1;
    RedrawWithHaptic();
    Touch.PressTick = GetTickCount();
    return true;
  }
  return false;
}

bool IsPanelScreen(BYTE state) {
  return state == Screen_Reminder || state == Screen_Message || state == Screen_Tasks || state == Screen_MissedCalls;
}

}  // namespace

void PressTouch() {
  const BYTE state = LockState.ScreenState;
  if (state == Screen_Locked) {
    if (PressMusicBar()) return;
    if (PressCounters()) return;
    if (IsTouchInArea(0, ScalePixels(kTapAreaTopUnits), ScreenLayout.screenWidth,
                      ScreenLayout.bottomAreaTop - ScalePixels(kTapAreaTopUnits))) {
      WritePressRecord();
      return;
    }
  }
  if (IsPanelScreen(state)) {
    // Every touch-down on a panel is recorded, on the panel's button or not: the release
    // decides by this touch's time and place whether the panel is dismissed, never by an
    // older press.
    WritePressRecord();
    if (PressCounters()) return;
  }
  switch (state) {
    case Screen_Locked:
    case Screen_Reminder:
    case Screen_Message:
    case Screen_MissedCalls:
    case Screen_Tasks:
      PressKnob(false);
      break;
    case Screen_IncomingCall:
      if (LockSettings.NoSoftKey) break;
      if (IsSlideToAnswer()) {
        PressKnob(true);
      } else {
        PressCallerButtons();
      }
      break;
    case Screen_OutgoingCall:
      if (LockSettings.NoSoftKey) break;
      PressEndButton();
      break;
    case Screen_RingVolume:
      PressRingVolume();
      break;
    case Screen_InCallVolume:
      PressInCallVolume();
      break;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      if (state == Screen_EmergencyDialer && PressDialerButtons()) break;
      PressPadKeys();
      break;
    case Screen_BusySmsLocked:
    case Screen_BusySmsDesktop:
      Touch.AnswerHeld = Touch.IgnoreHeld = 0;
      if (IsInBusySmsSend(Touch.TouchX, Touch.TouchY)) {
        Touch.AnswerHeld = 1;
        RedrawWithHaptic();
      } else if (IsInBusySmsCancel(Touch.TouchX, Touch.TouchY)) {
        Touch.IgnoreHeld = 1;
        RedrawWithHaptic();
      } else {
        RequestRedraw(0);
      }
      break;
    case Screen_PowerOff:
      Touch.EndHeld = 0;
      if (IsInPowerOffCancel(Touch.TouchX, Touch.TouchY)) {
        Touch.EndHeld = 1;
        RedrawWithHaptic();
        break;
      }
      PressKnob(false);
      break;
    default:
      break;
  }
}

