// Touch-up on the caller, volume, pad, dialer and busy-SMS screens: a held element acts
// when the release still lies on it.
//
// Where an action belongs to a part of the lock screen that is not here, the place it takes
// is marked with "With the ...:".
#include "library/log_file.h"
#include "lockscreen/input/caller_keys.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/touch_and_keys.h"
#include "lockscreen/input/touch_handlers.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/call_flags.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/platform_notifications.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace {

constexpr UINT kVolumeCloseMs = 3000;
constexpr UINT kBusySmsMs = 12000;

void ReleaseRingVolume() {
  if (VibrateButtonHeld) {
    VibrateButtonHeld = 0;
    SetTimer(LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr);
    // With the volume control: a release inside the vibrate button toggles the vibrate
    // profile (ToggleVibrate) and beeps (MessageBeep(1)) here.
  } else if (SilentButtonHeld) {
    SilentButtonHeld = 0;
    SetTimer(LockWindow, kTimerVolumeClose, kVolumeCloseMs, nullptr);
    // With the volume control: inside the silent button ToggleSilent and MessageBeep(1) here.
  } else if (SystemBarTouched) {
    MessageBeep(MB_OKCANCEL);
    SystemBarTouched = 0;
  } else if (RingBarTouched) {
    // With the volume control: BeepRingVolume() here.
    RingBarTouched = 0;
  } else {
    // The touch hit nothing: the control closes at once.
    SetTimer(LockWindow, kTimerVolumeClose, 0, nullptr);
  }
}

void ReleaseInCallVolume() {
  if (SystemBarTouched) {
    MessageBeep(MB_OKCANCEL);
    SystemBarTouched = 0;
  } else {
    SetTimer(LockWindow, kTimerVolumeClose, 0, nullptr);
  }
}

void ClearPadKeys() {
  for (BYTE& pressed : PadKeyPressed) pressed = 0;
}

// The pad's key grid: a release on the key that went down enters it. The key's index and
// value never reach the log on the PIN pad (nor on the dialer, whose digits are the same).
void ReleasePadKeys() {
  if (EndHeld) {
    EndHeld = 0;
    // With the emergency dialer: a release inside the End button hangs up
    // (HangUpEmergencyCall) here.
    ClearPadKeys();
    RequestRedraw(0);
    SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
    return;
  }
  // With the emergency dialer: AnswerHeld and the Call button dial (DialEmergencyNumber),
  // IgnoreHeld and the Cancel button go back to the pad (SlidePadFromDialer), BackwardHeld
  // and the backspace area delete (DialerBackspace(IsLongPress())) here.
  AnswerHeld = IgnoreHeld = BackwardHeld = 0;
  const int key = PadKeyAt(TouchX, TouchY);
  if (key >= 0 && PadKeyPressed[key]) {
    ClearPadKeys();
    // With the PIN pad and the emergency dialer: the key's value (PadKeyTable[key]) goes to
    // PressPadKey on Screen_PasswordPad or PressDialerKey on Screen_EmergencyDialer here.
  }
  ClearPadKeys();
  RequestRedraw(0);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
}

void ReleaseBusySms() {
  SetTimer(LockWindow, kTimerBusySmsEnd, kBusySmsMs, nullptr);
  // With the busy-SMS offer: a release inside Send (AnswerHeld := 0, the offer closes and
  // SendBusySmsReply) or inside Cancel (IgnoreHeld := 0, the offer closes) acts here.
  AnswerHeld = IgnoreHeld = 0;
  RequestRedraw(0);
}

}  // namespace

void ReleaseTouch() {
  switch (ScreenState) {
    case Screen_IncomingCall:
      // With the caller screen: a release inside the held button answers (AnswerCall),
      // ignores (IgnoreCall(VK_F2)) or, during call waiting, ends the current call here.
      AnswerHeld = IgnoreHeld = EndHeld = 0;
      break;
    case Screen_OutgoingCall:
      // With the caller screen: a release inside the End button posts WM_PhoneDialogKey with
      // VK_F4 to the watcher here.
      EndHeld = 0;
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

