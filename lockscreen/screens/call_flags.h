// The lock screen's call flags, set by the watcher's call messages and the caller screen,
// read by the lock window and the fade-in, and the values of the current call's kind
// (`CallType`, call_state.h).
#pragma once

#include "platform/types.h"

// CallType values (0 while no caller screen is up): what WM_RunCaller brings up.
inline constexpr BYTE kCallIncomingLocked = 1;    // an incoming call while the phone is locked
inline constexpr BYTE kCallIncomingUnlocked = 2;  // an incoming call while the phone is unlocked
inline constexpr BYTE kCallWaiting = 3;           // a second call during a call
inline constexpr BYTE kCallOutgoing = 4;          // a call being dialled

// A busy SMS is to be offered when the call ends (the power button ended it).
extern BYTE BusySmsPending;
// The caller's number is withheld.
extern BYTE CallerWithheld;
// The lock screen locks again after the call; the fade-in then keeps the lock time of the
// lock before the call.
extern BYTE RelockAfterCall;
