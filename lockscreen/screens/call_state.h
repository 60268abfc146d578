// The kind of the call the caller screen shows, whether it is answered by sliding, and the
// call-state flags.
#pragma once

#include "platform/kernel/types.h"

// True when this call is answered with the slider: `Slide2Answer` 2 (always) with CallType 1
// or 2, or `Slide2Answer` 1 (only when locked) with CallType 1; never for call waiting or
// outgoing calls.
bool IsSlideToAnswer();

// The call-state flags the lock window keeps from the watcher's messages (WM_TalkingFlag,
// WM_DialingFlag): a voice call is connected; a call is being dialled.
bool IsCallConnected();
bool IsCallDialing();
