// The fade-in that brings the lock screen up and takes the lock.
#pragma once

// Brings the lock screen to the front in full screen with the display resumed, records the
// lock time when none is stored (not after a call that relocks: the PIN grace time still
// counts from the lock before the call), restarts the lock screen's timers, tells the
// watcher (WM_Locked) and takes the lock. `slideIn` lets the screen slide in.
void FadeInStart(bool slideIn);
