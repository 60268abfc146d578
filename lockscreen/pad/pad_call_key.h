// The phone's TALK and END keys on the PIN pad and the emergency dialer.
#pragma once

#include "platform/kernel/types.h"

// On the pad END presses its bottom-right key (Cancel, or backspace while a digit is
// entered) and TALK the Emergency Call key. On the dialer without a call END goes back to the
// pad and TALK dials; in a call END hangs up. Other keys do nothing.
void HandlePadCallKey(UINT key);
