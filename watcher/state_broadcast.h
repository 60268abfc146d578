// How the watcher hands a state value on: to Kelo, and to Kelo and every registered client.
#pragma once

#include "platform/windows/window.h"

// Posts (msg, wParam) to Kelo (lParam `DisplayOff`), then to every client in slot order
// with lParam 0.
void BroadcastState(UINT msg, WPARAM wParam);
// Posts (msg, count) to Kelo; with `LockNotification` while locked and the display on, a
// nonzero count outside a call also posts WM_RepeatLock (the lock screen shows it again).
void PostAndRepeatLock(UINT msg, WPARAM count);
