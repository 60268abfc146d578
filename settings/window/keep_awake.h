// Keeping the phone awake during a long theme save or load: a timer one second shorter than
// the shortest of the power and backlight time-outs sends a user-activity key.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The timer's period in milliseconds for the four time-outs in seconds (0 counts as 999):
// one second shorter than the shortest, computed in 64 bits, at least 1000 ms (a time-out
// of 1 s would otherwise give a period of 0) and at most 998 s.
UINT KeepAwakePeriod(const DWORD timeoutsSeconds[4]);
// Reads the four time-outs and sets the keep-awake timer.
void StartKeepAwake();
void StopKeepAwake();
// The timer fired: the key-up of the user-activity key.
void OnKeepAwakeTimer();
