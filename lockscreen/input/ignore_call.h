// Ignoring the incoming call.
#pragma once

#include "platform/kernel/types.h"

// The call is ignored with `key` (VK_F2, or VK_F4 the end key): the lock screen's timers
// stop, the watcher presses the key, and a busy SMS is offered afterwards when it is on and
// the caller is known.
void IgnoreCall(UINT key);
