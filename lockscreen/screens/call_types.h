// The kinds of call (`CallType`, the lock state's): what WM_RunCaller brings up; 0 while no
// caller screen is up.
#pragma once

#include "platform/kernel/types.h"

inline constexpr BYTE kCallIncomingLocked = 1;    // an incoming call while the phone is locked
inline constexpr BYTE kCallIncomingUnlocked = 2;  // an incoming call while the phone is unlocked
inline constexpr BYTE kCallWaiting = 3;           // a second call during a call
inline constexpr BYTE kCallOutgoing = 4;          // a call being dialled
