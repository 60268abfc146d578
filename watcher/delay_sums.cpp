// The sums of the kept delays.
#include "watcher/delay_sums.h"

#include "watcher/watcher_state.h"

// Adds fixed margins to the configured wake-up delay and keeps tick comparisons and waits within
// range.
uint64_t UnlockQuietMs() { return static_cast<uint64_t>(Watcher.WakeUpDelayMS.load()) + kUnlockQuietMarginMs; }

uint64_t DelayedUnlockMs() { return static_cast<uint64_t>(Watcher.WakeUpDelayMS.load()) + kDelayedUnlockMarginMs; }

// The DWORD subtraction survives a tick wrap: now 5 and since 0xFFFFFFFB give 10.
bool TicksWithin(DWORD now, DWORD since, uint64_t span) { return static_cast<uint64_t>(static_cast<DWORD>(now - since)) < span; }

DWORD WaitMs(uint64_t ms) { return ms >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(ms); }
