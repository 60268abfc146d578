// The music player Fenu as the watcher controls it: started when headphones come, closed
// when they go, paused and closed at the end of the sleep timer. Its window's class and
// title are "Fenu"; it keeps its state under HKCU Software\Dovra\Fenu.
#pragma once

#include "platform/windows/window.h"

// Starts the player (not during a call); while the lock screen is in front it is hidden
// and WM_WatchFenuForeground puts it back once the player is in front.
void WakeFenu();
// Closes the player's window (not during a call); with `HPcloseFenu` 2 the Bluetooth
// radios go off a second later.
void CloseFenu();
// WM_WatchFenuForeground: once the player is in front over the lock, Kelo comes back in
// front of it; until then it looks again every second. Stops when unlocked or Kelo is in front.
void OnWatchFenuForeground();
// Posts to the player's window when it exists.
void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam);
// Pauses a playing title (an unreadable status counts as playing) and closes the player.
void PauseAndCloseFenu();
