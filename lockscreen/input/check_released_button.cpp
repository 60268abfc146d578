// A hardware key released on any screen but the lock screen: the caller screen's held
// buttons act, and on the pads the digit, star, pound and cancel keys go in as pad keys.
//
// Where an action belongs to a part of the lock screen that is not here, the place it takes
// is marked with "With the ...:".
#include "lockscreen/input/check_released_button.h"

#include "library/log_file.h"
#include "lockscreen/input/ignore_call.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"

namespace {
constexpr UINT kKeyAnswer = 0x70;  // VK_F1
constexpr UINT kKeyIgnore = 0x71;  // VK_F2
constexpr UINT kKeyTalk = 0x72;    // VK_F3
constexpr UINT kKeyEnd = 0x73;     // VK_F4
}  // namespace

void CheckReleasedButton(UINT key) {
  const BYTE state = LockState.ScreenState;
  if (LockSettings.DebugOn) {
    // Keys typed on the pads are digits of the PIN or of the emergency number: never logged.
    if (IsPadScreen(state)) LogPrintf(u"CheckReleasedButton S=%d", static_cast<int>(state));
    else LogPrintf(u"CheckReleasedButton S=%d key=%0X", static_cast<int>(state), static_cast<uint32_t>(key));
  }
  switch (state) {
    case Screen_IncomingCall:
      if (key == 0x26 || key == 0x28 || key == 0x75 || key == 0x76) {  // VK_UP, VK_DOWN, VK_F6, VK_F7
        if (Touch.MutePending) {
          Touch.MutePending = 0;
          // With the caller screen: MuteRing() here.
        }
      } else if (key == kKeyAnswer || key == kKeyTalk) {
        if (Touch.AnswerHeld) {
          Touch.AnswerHeld = 0;
          AnswerCall();
        }
      } else if (key == kKeyEnd && LockState.CallType == kCallWaiting) {
        if (Touch.EndHeld) {
          KillAllTimer(0);
          Touch.EndHeld = 0;
          PostToWatcher(WM_PhoneKey, kKeyEnd, 0);
        }
      } else if (key == kKeyEnd || key == kKeyIgnore) {
        if (Touch.IgnoreHeld) {
          Touch.IgnoreHeld = 0;
          IgnoreCall(key);
        }
      }
      break;
    case Screen_OutgoingCall:
      if ((key == kKeyIgnore || key == kKeyEnd) && Touch.EndHeld) {
        Touch.EndHeld = 0;
        PostToWatcher(WM_PhoneDialogKey, key, 0);
      }
      break;
    case Screen_PasswordPad:
    case Screen_EmergencyDialer: {
      int padKey = -1;
      if (key >= 0x30 && key <= 0x39) padKey = static_cast<int>(key - 0x30);
      else if (key >= 0x60 && key <= 0x69) padKey = static_cast<int>(key - 0x60);
      else if (key == 0x77) padKey = 10;  // VK_F8, the star key
      else if (key == 0x78) padKey = 11;  // VK_F9, the pound key
      else if (key == 0x03 || key == 0x08 || key == 0x0C) {
        // VK_CANCEL, VK_BACK, VK_CLEAR: Cancel on the PIN pad; on the dialer the last
        // character goes (VK_CANCEL does nothing there).
        if (state == Screen_PasswordPad) {
          padKey = 11;
        } else if (key != 0x03) {
          // With the emergency dialer: DialerBackspace(0) here.
        }
      }
      if (padKey >= 0) {
        // With the PIN pad and the emergency dialer: PressPadKey(padKey) on the pad,
        // PressDialerKey(padKey) on the dialer here.
      }
      break;
    }
    default:
      break;
  }
}
