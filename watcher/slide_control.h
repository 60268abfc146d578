// The watcher's actions on the lock screen beyond waking it: the caller screen, locking at
// once, and the delayed starts after the display came on or the phone went unattended.
#pragma once

#include "platform/kernel/types.h"

// Shows the caller screen once per call: WM_RunCaller to Kelo (which is made topmost), or,
// without Kelo, kelo.exe started shown at once (it asks for the caller when it runs).
// `pending` 1 keeps the request for the call (`CallerPending`).
void RunCaller(BYTE pending);
// Wakes Kelo and tells it to lock, unless it is already in front or an exception runs.
void LockNow();
// WM_BGAutoStart, after the phone went unattended: resets a lock screen in front, or
// brings it up; then gives unattended mode back while the display is off.
void BGAutoStart();
// WM_WakeUpDelay, `WakeUpDelayMS` after the display came on: brings the lock screen up
// unless a reminder turned the display on or a call is active.
void DelayWakeup();
// Finds the phone dialog by the phone title word (or with a blank after it, or "PhonEx")
// into `PhoneDialog`; 1 when found.
BYTE FindPhoneDialog();
