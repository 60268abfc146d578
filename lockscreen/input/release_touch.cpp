// Touch-up on the caller, volume, pad, dialer and busy-SMS screens: a held element acts
// when the release still lies on it.
#include "lockscreen/input/release_touch.h"

#include "lockscreen/input/caller_buttons.h"
#include "lockscreen/input/hit_areas.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/slide_to_view.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/volume/volume_levels.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/sound/sound.h"
#include "platform/windows/window.h"

namespace {

// The release point lies on the profile button of the row at `y`.
bool OnProfileButton(int32_t y) {
  return IsTouchInArea(ScreenLayout.volumeButtonX, y, Panels.VolumeHalfButtonWidth, Panels.VolumeButtonPicture.height);
}

void ReleaseRingVolume() {
  if (Touch.VibrateButtonHeld) {
    Touch.VibrateButtonHeld = 0;
    SetTimer(LockState.LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr);
    if (OnProfileButton(ScreenLayout.volumeButtonRowY)) {
      ToggleVibrate();
      MessageBeep(MB_OKCANCEL);
    }
  } else if (Touch.SilentButtonHeld) {
    Touch.SilentButtonHeld = 0;
    SetTimer(LockState.LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr);
    if (OnProfileButton(ScreenLayout.volumeLowerButtonRowY)) {
      ToggleSilent();
      MessageBeep(MB_OKCANCEL);
    }
  } else if (Touch.SystemBarTouched) {
    MessageBeep(MB_OKCANCEL);
    Touch.SystemBarTouched = 0;
  } else if (Touch.RingBarTouched) {
    BeepRingVolume();
    Touch.RingBarTouched = 0;
  } else {
    // The touch hit nothing: the control closes at once.
    SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr);
  }
}

void ReleaseInCallVolume() {
  if (Touch.SystemBarTouched) {
    MessageBeep(MB_OKCANCEL);
    Touch.SystemBarTouched = 0;
  } else {
    SetTimer(LockState.LockWindow, kTimerVolumeClose, 0, nullptr);
  }
}

void ClearPadKeys() {
  for (BYTE& pressed : Touch.PadKeyPressed) pressed = 0;
}

// The dialer's buttons and its backspace key: a held one acts when the release still lies
// on it. True when one of them was held.
bool ReleaseDialerButtons() {
  if (Touch.AnswerHeld) {
    Touch.AnswerHeld = 0;
    if (IsInCallButton()) DialEmergencyNumber();
    return true;
  }
  if (Touch.IgnoreHeld) {
    Touch.IgnoreHeld = 0;
    if (IsInCancelButton()) SlidePadFromDialer();
    return true;
  }
  if (Touch.BackwardHeld) {
    Touch.BackwardHeld = 0;
    if (IsInBackspaceKey()) DialerBackspace(IsLongPress());
    return true;
  }
  return false;
}

// The pad's key grid: a release on the key that went down enters it. The key's index and
// value never reach the log on the PIN pad (nor on the dialer, whose digits are the same).
void ReleasePadKeys() {
  if (Touch.EndHeld) {
    Touch.EndHeld = 0;
    if (IsInEndButton()) HangUpEmergencyCall();
  } else if (LockState.ScreenState == Screen_EmergencyDialer && ReleaseDialerButtons()) {
    // the button acted
  } else {
    Touch.AnswerHeld = Touch.IgnoreHeld = Touch.BackwardHeld = 0;
    const int key = PadKeyAt(Touch.TouchX, Touch.TouchY);
    if (key >= 0 && Touch.PadKeyPressed[key]) {
      ClearPadKeys();
      const BYTE value = PinPad.PadKeyTable[key];
      if (LockState.ScreenState == Screen_PasswordPad)
        PressPadKey(value);
      else if (LockState.ScreenState == Screen_EmergencyDialer)
        PressDialerKey(value);
    }
  }
  ClearPadKeys();
  RequestRedraw(0);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
}

// The offer closes: over the desktop at once through its end timer, over the lock screen by
// the lock screen's state (the panel then fades out).
void CloseBusySmsOffer() {
  if (LockState.ScreenState == Screen_BusySmsDesktop)
    SetTimer(LockState.LockWindow, kTimerBusySmsEnd, 0, nullptr);
  else
    LockState.ScreenState = Screen_Locked;
}

// Send and Cancel act on a release inside them, wherever the touch went down.
void ReleaseBusySms() {
  SetTimer(LockState.LockWindow, kTimerBusySmsEnd, kBusySmsEndMs, nullptr);
  if (IsInBusySmsSend(Touch.TouchX, Touch.TouchY)) {
    Touch.AnswerHeld = 0;
    CloseBusySmsOffer();
    SendBusySmsReply();
  } else if (IsInBusySmsCancel(Touch.TouchX, Touch.TouchY)) {
    Touch.IgnoreHeld = 0;
    CloseBusySmsOffer();
  } else {
    Touch.AnswerHeld = Touch.IgnoreHeld = 0;
  }
  RequestRedraw(0);
}

}  // namespace

void ReleaseTouch() {
  switch (LockState.ScreenState) {
    case Screen_IncomingCall:
      ReleaseCallerButtons();
      break;
    case Screen_OutgoingCall:
      ReleaseEndButton();
      break;
    case Screen_RingVolume:
      ReleaseRingVolume();
      break;
    case Screen_InCallVolume:
      ReleaseInCallVolume();
      break;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer:
      ReleasePadKeys();
      break;
    case Screen_BusySmsLocked:
    case Screen_BusySmsDesktop:
      ReleaseBusySms();
      break;
    default:
      break;
  }
}

