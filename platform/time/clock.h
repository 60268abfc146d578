// The one clock of a program, with two faces: the device's real clock (published
// by the device in shared memory) and a manual clock for in-process tests, on
// which Sleep and timed waits advance time at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "base/time/zone_rule.h"
#include "platform/kernel/types.h"

namespace platform::clock {

// Milliseconds since the device's boot, wrapping at 32 bits.
uint32_t Tick();
// Local wall-clock time in milliseconds since 1 Jan 1601 (FILETIME / 10000).
int64_t LocalWallMs();
// The zone bias in minutes now (UTC = local + bias), daylight time included.
int32_t ZoneBiasMinutes();
// The zone's standard bias and its daylight rule (none on the manual clock).
int32_t StandardBiasMinutes();
base::ZoneRule DaylightRule();

// Manual clock for in-process tests.
void UseManualClock(uint32_t startTick = 1000, int64_t localWallMs = 0);
// Back to the device's (or the host's) clock, for tests that used the manual one.
void UseRealClock();
bool IsManual();
void Advance(uint32_t ms);
void SetLocalWallMs(int64_t localWallMs);
void SetZoneBiasMinutes(int32_t bias);

// Waits on cv until pred() holds or `timeoutMs` (INFINITE for none) passed.
// With the manual clock a wait that would time out advances the clock to its end at once.
// Returns pred()'s last value.
template <typename Pred>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t timeoutMs, Pred pred);

// Hook for the manual clock's moves (no waiter needs waking today: in-process
// tests pump their message queues on the test thread, and timed waits on the
// manual clock never block).
void NotifyClockChanged();

template <typename Pred>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t timeoutMs, Pred pred) {
  if (pred()) return true;
  if (timeoutMs == 0) return false;
  if (IsManual()) {
    if (timeoutMs == INFINITE) {
      cv.wait(lock, pred);
      return true;
    }
    // The wait "takes" its whole time at once: nothing else in the process can
    // move the manual clock while this thread is blocked on a deadline.
    Advance(timeoutMs);
    return pred();
  }
  if (timeoutMs == INFINITE) {
    cv.wait(lock, pred);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), pred);
}

}  // namespace platform::clock

DWORD GetTickCount();
void Sleep(DWORD ms);
