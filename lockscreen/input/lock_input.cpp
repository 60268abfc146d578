// The lock window's keys and touches, routed by the screen shown.
//
// A key's press marks what it will do (a held caller button, the key slide, a volume step);
// its release acts, through CheckReleasedButton on every screen but the lock screen. Every
// key release ends the key slide and lets the knob go. Touches go to PressTouch at the
// touch-down and, at the touch-up, to the release operation of the screen shown, after the
// slider's release test.
#include "lockscreen/input/lock_input.h"

#include "library/digit_keys.h"
#include "library/log_file.h"
#include "library/rotate_input.h"
#include "lockscreen/input/check_released_button.h"
#include "lockscreen/input/dismiss_notify.h"
#include "lockscreen/input/music_commands.h"
#include "lockscreen/input/music_keys.h"
#include "lockscreen/input/press_touch.h"
#include "lockscreen/input/release_power_off_screen.h"
#include "lockscreen/input/release_touch.h"
#include "lockscreen/input/slider_motion.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/tap_lock_screen.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/pad_call_key.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/volume/volume_control.h"
#include "lockscreen/volume/volume_touch.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/input/input_method.h"
#include "platform/input/virtual_keys.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

bool IsPanelScreen(BYTE state) {
  return state == Screen_Reminder || state == Screen_Message || state == Screen_MissedCalls || state == Screen_Tasks;
}

// The music bar shows a player's title with its controls, and the soft keys are in use.
bool MusicControlsShown() { return IsFenuTitleShown() && Panels.MusicBarOpen && !LockSettings.NoSoftKey; }

// The right-arrow key drives the knob (the key slide), when the keys may move it.
bool StartKeySlide(WPARAM key) {
  if (key != VK_RIGHT || !LockSettings.DpadOn || Slider.SliderDone) return false;
  ResetAnimLCD();
  Slider.KnobGrabbed = 1;
  Slider.KeySlide = 1;
  return true;
}

// The caller screen's keys: the talk and soft keys mark the answer and ignore buttons
// unless the call is answered by sliding (then only when the settings allow the key), the
// right arrow drives the one-way answer slider, and the volume and navigation keys mark
// the ringer to be muted.
void CallerKeyDown(WPARAM key) {
  bool sliding = IsSlideToAnswer();
  if (key == VK_F1 || key == VK_F3) {
    if (!sliding || LockSettings.QxAAnsKey) Touch.AnswerHeld = 1;
  } else if (key == VK_F2) {
    if (!sliding || LockSettings.QxAEndKey) Touch.IgnoreHeld = 1;
  } else if (key == VK_F4) {
    if (!sliding || LockSettings.QxAEndKey) {
      if (LockState.CallType == kCallWaiting)
        Touch.EndHeld = 1;
      else
        Touch.IgnoreHeld = 1;
    }
  } else if (key == VK_RIGHT) {
    if (LockSettings.DpadOn && !Slider.SliderDone && sliding && !LockSettings.Slide2End) {
      Slider.KnobGrabbed = 1;
      Slider.KeySlide = 1;
    }
  }
  if (((key == VK_UP || key == VK_DOWN) && LockSettings.DpadOn) || key == VK_F6 || key == VK_F7) Touch.MutePending = 1;
}

// The volume controls' keys: up and down step the volume with a beep, the home key closes
// the control at once.
void VolumeKeyDown(WPARAM key) {
  if (key == VK_LWIN) {
    SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr);
    return;
  }
  VolumeControlKey(static_cast<unsigned>(key));
}

void ReadTouchPoint(LPARAM lParam) {
  Touch.TouchX = LOWORD(lParam);
  Touch.TouchY = HIWORD(lParam);
  RotateTouchPoint(&Touch.TouchX, &Touch.TouchY, LockState.InputAngle, LockState.DrawingAngle, ScreenLayout.screenWidth,
                   ScreenLayout.screenHeight);
}

void ClearCounterPresses() {
  for (UnreadCounter& counter : Kept.UnreadCounters) counter.pressed = 0;
}

// The music bar's volume knob follows the finger along the bar while it is held, as long
// as the finger stays on or below the knob's row.
void DragMusicVolume() {
  if (Touch.TouchY < ScreenLayout.musicVolumeKnobY - Panels.MusicVolumeOn.height) return;
  int32_t width = Panels.MusicVolumeOn.width;
  if (width <= 0) return;
  int32_t x = Touch.TouchX - ScreenLayout.musicVolumeBarX;
  if (x < 0) x = 0;
  if (x > width) x = width;
  Kept.FenuVolume = static_cast<BYTE>(x * 100 / width);
  PostToFenu(WM_COMMAND, MUSIC_SET_VOLUME, Kept.FenuVolume);
}

}  // namespace

void HandleLockKeyDown(WPARAM key, LPARAM lParam) {
  if (key == VK_PROCESSKEY) {
    ImmDisableIME(0);
    key = ImmGetVirtualKey(LockState.LockWindow);
  }
  RotateArrowKey(&key, LockState.InputAngle, LockState.DrawingAngle);
  // Typed PIN digits never reach the log: no key on the pad, and no digit key on any screen
  // (digits typed on the lock screen before the pad opens may be the PIN).
  if (LockSettings.DebugOn && LockState.ScreenState != Screen_PasswordPad && !IsDigitKeyCode(static_cast<uint32_t>(key)))
    LogPrintf(u"WM_KEYDOWN %0X(%0X)", static_cast<uint32_t>(key), static_cast<uint32_t>(lParam));
  switch (LockState.ScreenState) {
    case Screen_Locked:
      if (!LockSettings.DpadOn || Slider.SliderDone) return;
      if (MusicControlsShown())
        MusicVolumeByKey(key);
      else
        StartKeySlide(key);
      return;
    case Screen_IncomingCall:
      CallerKeyDown(key);
      return;
    case Screen_OutgoingCall:
      if (key == VK_F2 || key == VK_F4) Touch.EndHeld = 1;
      return;
    case Screen_RingVolume:
    case Screen_InCallVolume:
      VolumeKeyDown(key);
      return;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      // The pad's keys measure a long press from this key-down, not from the last touch: a
      // short END press clears one digit, not all of them.
      Touch.PressTick = GetTickCount();
      HandlePadCallKey(static_cast<UINT>(key));
      return;
    case Screen_Reminder:
    case Screen_Message:
    case Screen_MissedCalls:
    case Screen_Tasks:
      StartKeySlide(key);
      return;
    default:
      return;
  }
}

void HandleLockKeyUp(WPARAM key) {
  RotateArrowKey(&key, LockState.InputAngle, LockState.DrawingAngle);
  Slider.KnobGrabbed = 0;
  Slider.KeySlide = 0;
  if (LockState.ScreenState != Screen_Locked) {
    CheckReleasedButton(key);
    return;
  }
  ResetAnimLCD();
  if (Touch.VolumeKnobHeld) {
    Touch.VolumeKnobHeld = 0;
    PostToFenu(WM_COMMAND, MUSIC_VOLUME_DONE, 0);
  } else if (LockSettings.DpadOn && !Slider.SliderDone && MusicControlsShown()) {
    MusicKey(key);
  }
}

void HandleLockTouchDown(LPARAM lParam) {
  ReadTouchPoint(lParam);
  PressTouch();
  if (!IsSlideToAnswer() && Slider.KnobGrabbed) ResetAnimLCD();
}

void HandleLockTouchMove(LPARAM lParam) {
  ReadTouchPoint(lParam);
  if (Touch.TouchY > ScreenLayout.screenHeight && LockSettings.DebugOn) LogPrintf(u"Exceeded %d", Touch.TouchY);
  switch (LockState.ScreenState) {
    case Screen_RingVolume:
      TouchRingVolume(Touch.TouchX, Touch.TouchY);
      RequestRedraw(0);
      return;
    case Screen_InCallVolume:
      TouchInCallVolume(Touch.TouchX, Touch.TouchY);
      RequestRedraw(0);
      return;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      // The pad keys act on touch-down and release only.
      return;
    default:
      break;
  }
  if (Touch.VolumeKnobHeld) DragMusicVolume();
  if (Slider.KnobGrabbed) DragSliderKnob();
}

void HandleLockTouchUp(LPARAM lParam) {
  ReadTouchPoint(lParam);
  TestSliderRelease();
  BYTE state = LockState.ScreenState;
  if (state == Screen_Locked || IsPanelScreen(state)) {
    if (Slider.KnobGrabbed) {
      // The slider springs back or runs on by its momentum (the redraw timer's ticks).
      ResetAnimLCD();
      Slider.KnobGrabbed = 0;
    } else {
      if (state == Screen_Locked)
        TapLockScreen();
      else
        DismissNotify();
      ClearCounterPresses();
    }
    return;
  }
  if (state == Screen_PowerOff) {
    Slider.KnobGrabbed = 0;
    ReleasePowerOffScreen();
    return;
  }
  if (!IsSlideToAnswer())
    ReleaseTouch();
  else
    Slider.KnobGrabbed = 0;
}
