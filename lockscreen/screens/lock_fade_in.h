// Around the lock, calls and the screen going off: the fade-in that brings the lock screen
// up and takes the lock, the screen-off when a screen-off timer expires, and whether a call
// is ringing.
#pragma once

// Brings the lock screen to the front in full screen with the display resumed, records the
// lock time when none is stored (not after a call that relocks: the PIN grace time still
// counts from the lock before the call), restarts the lock screen's timers, tells the
// watcher (WM_Locked) and takes the lock. `slideIn` lets the screen slide in.
void FadeInStart(bool slideIn);
// The screen-off timer expired: the lock screen is drawn once more, its timers stop, and
// the watcher is asked to blank the display (`blankOnly`: WM_OffDisplay) or to suspend the
// phone (WM_SuspendRequest).
void TurnOffLCD(bool blankOnly);
// A call is ringing: bit 0x10000 of HKLM `System\State\Phone` "Status" (a missing value
// reads as 0).
bool IsIncomingCall();
