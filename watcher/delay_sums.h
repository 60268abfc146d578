// The kept delays with the fixed margins of the lock decisions. Every sum is made in 64
// bits, so that it can never wrap past a 32-bit tick difference, and every wait handed to
// a timer or a sleep stays below INFINITE.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// An "on" of the display less than this long after the user unlocked wakes nothing.
inline constexpr uint64_t kUnlockQuietMarginMs = 3000;
// The delayed unlock waits this much longer than the wake-up delay.
inline constexpr uint64_t kDelayedUnlockMarginMs = 1000;

// `WakeUpDelayMS` + 3000.
uint64_t UnlockQuietMs();
// `WakeUpDelayMS` + 1000, for the delayed unlock's timer.
uint64_t DelayedUnlockMs();

// Whether the unsigned 32-bit tick difference now - since is below `span`.
bool TicksWithin(DWORD now, DWORD since, uint64_t span);

// A wait for SetTimer or Sleep: `ms`, or the longest wait that is not INFINITE.
DWORD WaitMs(uint64_t ms);
