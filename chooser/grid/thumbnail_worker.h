// The thumbnail worker: one thread from start-up to exit that decodes the pictures of the
// grid's folder straight to thumbnail size and copies each into its cell of the grid page.
//
// The hand-over with the window thread:
// - RequestThumbnailPass clears the stop flag, marks the worker busy and records the request
//   under GridLock before it sets the draw event, so a stop that follows at once always
//   finds the pass busy and waits for it; a request made while a pass runs is kept and taken
//   after it.
// - At the start of a pass the worker copies the picture paths and the grid's geometry under
//   GridLock and works from the copy; it writes each cell into the page under GridLock, and
//   only while no newer request has been made and the page was not laid out again (both move
//   the request's number on), so a pass that outlived its stop never draws into a later page.
// - StopThumbnailPass sets the stop flag and waits for the worker to go idle, at most 6 s.
// - The flags are atomics; the events are levels (no pulses), reset by the worker as it takes
//   a request.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>

#include "platform/kernel/types.h"

struct ThumbnailWorkerValues {
  HANDLE drawEvent = nullptr;  // manual reset: a pass is requested
  HANDLE quitEvent = nullptr;  // manual reset: the worker ends
  HANDLE thread = nullptr;
  std::atomic<bool> busy{false};  // a pass is requested or runs
  std::atomic<bool> stop{false};  // the pass running ends at its next check
  std::atomic<uint32_t> request{0};      // the number of the latest request
  std::atomic<int32_t> passCells{0};     // cells drawn by the latest pass
  std::atomic<int32_t> passesRun{0};     // passes started since start-up
  bool requested = false;                // under GridLock: a request not yet taken
  bool alive = false;                    // under GridLock: the worker takes requests
  std::condition_variable idle;          // with GridLock: busy went false
};

extern ThumbnailWorkerValues ThumbnailWorker;

// The worker's events and thread; false when the thread cannot be started.
bool StartThumbnailWorker();
// The worker's procedure; its argument is the ThumbnailWorkerValues.
DWORD DrawThumbnailEvent(void* worker);
// A new pass over the picture list as it stands now.
void RequestThumbnailPass();
// Asks a running pass to end and waits until the worker is idle, at most kThumbnailStopMs.
// True when the worker is idle (also when no pass ran); false after the bound, logged.
bool StopThumbnailPass();
// Waits, without stopping it, until the pass running and any kept request are done.
bool WaitThumbnailIdle(DWORD timeoutMs);
// Program exit: the stop flag and the quit event set, the thread waited for `waitMs`; a
// worker that has not ended then is logged and left to end with the process. True when ended.
bool EndThumbnailWorker(DWORD waitMs);

inline constexpr DWORD kThumbnailStopMs = 6000;
inline constexpr DWORD kThumbnailExitWaitMs = 500;
