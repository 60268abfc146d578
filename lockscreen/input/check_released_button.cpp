// A hardware key released on any screen but the lock screen: the caller screen's held
// buttons act, and on the pads the digit, star, pound and cancel keys go in as pad keys.
#include "lockscreen/input/check_released_button.h"

#include "library/digit_keys.h"
#include "library/log_file.h"
#include "lockscreen/input/ignore_call.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/caller_screen.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/input/virtual_keys.h"

namespace {

// The caller screen's keys.
constexpr UINT kKeyAnswer = VK_F1;
constexpr UINT kKeyIgnore = VK_F2;
constexpr UINT kKeyTalk = VK_F3;
constexpr UINT kKeyEnd = VK_F4;
// The pad's star key, and its pound key, which is the PIN pad's Cancel.
constexpr int kPadStar = 10;
constexpr int kPadPound = 11;

}  // namespace

void CheckReleasedButton(UINT key) {
  const BYTE state = LockState.ScreenState;
  if (LockSettings.DebugOn) {
    // Keys typed on the pads are digits of the PIN or of the emergency number, and a digit
    // key may be one on any screen: never logged.
    if (IsPadScreen(state) || IsDigitKeyCode(key)) LogPrintf(u"CheckReleasedButton S=%d", static_cast<int>(state));
    else LogPrintf(u"CheckReleasedButton S=%d key=%0X", static_cast<int>(state), static_cast<uint32_t>(key));
  }
  switch (state) {
    case Screen_IncomingCall:
      if (key == VK_UP || key == VK_DOWN || key == VK_F6 || key == VK_F7) {
        if (Touch.MutePending) {
          Touch.MutePending = 0;
          MuteRing();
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
      if (key >= '0' && key <= '9')
        padKey = static_cast<int>(key - '0');
      else if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        padKey = static_cast<int>(key - VK_NUMPAD0);
      else if (key == VK_F8)
        padKey = kPadStar;
      else if (key == VK_F9)
        padKey = kPadPound;
      else if (key == VK_CANCEL || key == VK_BACK || key == VK_CLEAR) {
        // Cancel on the PIN pad; on the dialer the last character goes (VK_CANCEL does
        // nothing there).
        if (state == Screen_PasswordPad) {
          padKey = kPadPound;
        } else if (key != VK_CANCEL) {
          DialerBackspace(false);
        }
      }
      if (padKey >= 0) {
        if (state == Screen_PasswordPad)
          PressPadKey(static_cast<BYTE>(padKey));
        else
          PressDialerKey(static_cast<BYTE>(padKey));
      }
      break;
    }
    default:
      break;
  }
}
