// The lock screen's end: WM_CLOSE and WM_DESTROY take the same path.
#pragma once

#include "platform/window.h"

// Whether a WM_CLOSE may end the lock screen: the watcher, the settings program, Kelo
// itself and the phone's own shell may ask; any other program is ignored.
bool AcceptLockClose();
// Stops the weather thread (bounded wait), gives the keys back, quits the message loop
// and closes the display. Returns 0.
LRESULT ShutdownLockScreen(UINT msg, WPARAM wParam);
