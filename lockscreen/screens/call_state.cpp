// The current call's kind and the slide-to-answer decision.
#include "lockscreen/screens/call_state.h"

#include "lockscreen/screens/call_flags.h"
#include "lockscreen/settings/lock_settings.h"

BYTE CallType = 0;

bool IsSlideToAnswer() {
  if (LockSettings.Slide2Answer == 2 && (CallType == kCallIncomingLocked || CallType == kCallIncomingUnlocked))
    return true;
  return LockSettings.Slide2Answer != 0 && CallType == kCallIncomingLocked;
}
