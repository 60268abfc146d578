// Returning to the lock screen from the screens over it: each operation closes its own
// screen (and does nothing on any other), so that All2Normal can be called on any screen
// and leaves the lock screen. Also the background the lock screen returns to.
#pragma once

#include "platform/types.h"

// The power-off screen closes (with its closing slide unless `noAnimation`), the screen
// before it comes back, and the program that was in front comes back unless the lock is
// held. Tells the watcher (WM_ShutDown 1).
void ShutDown2Normal(BYTE noAnimation);
// The ring-volume or in-call volume control closes. Without the lock the lock window goes
// and the program that was in front comes back; with the lock held the lock screen stays.
void VolumeControl2Normal();
// The busy-SMS offer closes.
void BusyPanel2Normal();
// The reminder panel closes.
void Notify2Normal();
// The message preview closes.
void Msg2Normal();
// The task panel closes.
void Task2Normal();
// The missed-call panel closes.
void MissedCall2Normal();
// Every screen above closes, in this order; the lock screen remains.
void All2Normal();

// The lock screen's background back after a screen that covered it: the music player's
// album picture while it is the background, else the wallpaper.
void RestoreBackground();
