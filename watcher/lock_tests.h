// The two small tests the lock decisions ask: is Kelo's lock screen in front, and is the
// phone synchronising.
#pragma once

#include "platform/kernel/types.h"

// 1 when the foreground window is Kelo's window. The kept handle is checked first (and
// looked up again when it is no longer a window), so that a Kelo that ended does not
// count as locked through a stale handle. Logs "Already Locked? %0X(%0X)" with `DebugOn`.
BYTE IsAlreadyLocked();
// 1 while the phone synchronises (`Syncing` 1); logs "Syncing? %d" with `DebugOn`.
BYTE IsSyncing();
