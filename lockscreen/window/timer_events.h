// What the lock window's timers do when they fire (WM_TIMER, wParam the identifier).
#pragma once

#include <cstdint>

#include "platform/types.h"

// Runs the timer's row; identifiers without a row are ignored.
void HandleLockTimer(UINT_PTR id);

// The emergency dialer's status line: the blink ticks after a call that did not connect,
// the blinking flag, and the seconds of the connected call (the call-time timer counts them).
extern BYTE DialerBlinkCount;
extern BYTE DialerBlinkShown;
extern uint32_t DialerCallSeconds;
