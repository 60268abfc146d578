// The caller screen's button bytes, shared with the emergency dialer, the busy-SMS offer
// and the power-off screen: set when a key goes down or a finger lands on a button, acted
// on at the release (a key release or a touch-up that still lies on the button).
#pragma once

#include "platform/types.h"

// The answer button (the dialer's Call, the busy-SMS Send), or the talk and F1 keys.
extern BYTE AnswerHeld;
// The ignore button (the dialer's and the busy-SMS Cancel), or F2 and the end key.
extern BYTE IgnoreHeld;
// The wide button (end and answer during call waiting, the dialer's End, the power-off
// screen's Cancel), or the end key during call waiting.
extern BYTE EndHeld;
// A volume or navigation key went down on the caller screen; its release mutes the ringer.
extern BYTE MutePending;
