// The lock screen's end: WM_CLOSE and WM_DESTROY take the same path.
#pragma once

#include "platform/windows/window.h"

// Stops the weather thread (bounded wait), stops every timer of the lock screen and gives
// the keys back, quits the message loop and closes the display. Returns 0. Who may close
// the lock screen is the senders' table's (lock_senders.h).
LRESULT ShutdownLockScreen(UINT msg, WPARAM wParam);
