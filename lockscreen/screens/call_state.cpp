// The current call's kind and the slide-to-answer decision.
#include "lockscreen/screens/call_state.h"

#include "lockscreen/screens/call_types.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"

// Answers questions about the current call from shared state and changes none of it. Any nonzero
// `Slide2Answer` covers a locked incoming call; only 2 adds the unlocked one.
bool IsSlideToAnswer() {
  if (LockSettings.Slide2Answer == 2 &&
      (LockState.CallType == kCallIncomingLocked || LockState.CallType == kCallIncomingUnlocked))
    return true;
  return LockSettings.Slide2Answer != 0 && LockState.CallType == kCallIncomingLocked;
}

bool IsCallConnected() { return Kept.TalkingFlag != 0; }

bool IsCallDialing() { return Kept.DialingFlag != 0; }
