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
// True when the platform's own lock screen holds the offered call: a window of class
// "ConfettiLockScreen" exists and HKLM "System\State" "Lock" is nonzero. Logs "Found 6.5
// incoming, but locked" with `DebugOn` when it holds.
bool IsSystemLockIncoming();
