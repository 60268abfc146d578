// TALK and END on the pad screens.
#include "lockscreen/pad/pad_call_key.h"

#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_values.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/window/lock_state.h"
#include "platform/input/virtual_keys.h"

namespace {

// Routes the two call keys to whatever they mean on the current screen, by calling the pad's or
// the dialer's own functions; it keeps no state itself.
constexpr UINT kTalkKey = VK_F3;
constexpr UINT kEndKey = VK_F4;

}  // namespace

void HandlePadCallKey(UINT key) {
  if (key != kTalkKey && key != kEndKey) return;
  if (LockState.ScreenState == Screen_PasswordPad) {
    PressPadKey(key == kEndKey ? PinPad.PadKeyTable[2] : kPadKeyStar);
  } else if (LockState.ScreenState == Screen_EmergencyDialer) {
    if (LockState.DialerState == Dialer_Ended) {
      if (key == kEndKey)
        SlidePadFromDialer();
      else
        DialEmergencyNumber();
    } else if (key == kEndKey) {
      // TALK has no branch here, so pressing it while a call is pending or running cannot dial
      // again.
      HangUpEmergencyCall();
    }
  }
}
