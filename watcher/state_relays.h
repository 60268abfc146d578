// The watcher window's handlers of the state notifications: the counters it keeps for Kelo,
// their relays to Kelo (and, for the state broadcasts, to the registered clients), the
// repeated lock after a counter change, the headphone rule and the reminder recount.
#pragma once

#include "platform/windows/window.h"

// Posts the state value to Kelo (lParam `DisplayOff`) and then to every registered client
// (lParam 0), in slot order.
void BroadcastState(UINT msg, WPARAM wParam);
// Posts the counter to Kelo; with `LockNotification`, the display on and the phone locked,
// a nonzero count outside a call also asks Kelo to lock again (WM_RepeatLock).
void PostAndRepeatLock(UINT msg, WPARAM count);
// Handles one state notification or relay of the watcher window; false for any other message.
bool HandleStateMessage(UINT msg, WPARAM wParam);
// WM_RequestState: every counter posted to Kelo again.
void PostAllCounters();
// The timer WM_RecountReminders: WM_CHANGE_REMINDER to the watcher's own window.
void OnRecountReminders();
