// The call-state tests that guard the watcher's actions on the lock screen.
#pragma once

#include "platform/kernel/types.h"

// Bit 0x4000 of HKLM "System\State\Phone" "Status" (a missing value counts as 0).
BYTE IsCallOnHold();
// `Talking`, or a call on hold.
BYTE IsTalkingOrOnHold();
// `Incoming`, `Dialing` or `Talking`, else HKLM "System\State\Phone" "Active Call Count"
// nonzero.
BYTE IsCallActive();
