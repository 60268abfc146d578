// The one wait mechanism of a process: WaitForSingleObject and WaitForMultipleObjects
// over every waitable kernel object (threads, events, process handles, the power
// message queue, ...).
//
// All waitable state of the process is guarded by one process-wide lock and every
// change of it wakes every waiter through one condition variable, which then tests
// its objects again. A kind plugs in by deriving from KernelObject (handles.h),
// answering IsSignalled/OnWaitSatisfied (called under Lock()), and changing its state
// only under Lock() followed by NotifyStateChanged().
//
// IsSignalled and OnWaitSatisfied run under Lock(): they must not block, take another
// lock that a thread holding it may wait for, or make a device round trip (the link's
// reader thread takes Lock() to apply named-event changes, so a round trip made under
// it never gets its answer). A kind whose state lives elsewhere keeps a local copy that
// its own notifier updates.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/kernel/types.h"

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_FAILED 0xFFFFFFFFu
#define MAXIMUM_WAIT_OBJECTS 64
// WAIT_TIMEOUT (258) is in base/error_codes.h.

namespace platform::waits {

// The process-wide lock of all waitable state.
std::mutex& Lock();
// Wakes every waiting thread to test its objects again. Call after a change made
// under Lock(), with or without the lock still held.
void NotifyStateChanged();

// Releases threads blocked at this moment on an object that `matches` (a pulse):
// every such thread when `all`, otherwise the one that has waited longest. A
// released thread returns the index of the matching object, whatever the object's
// state is by the time it runs. Call under Lock(), then NotifyStateChanged().
// Returns how many threads were released.
size_t ReleaseCurrentWaiters(const std::function<bool(const KernelObject&)>& matches, bool all);

// How many threads are blocked at this moment on an object that `matches`
// (tests use it to know that a thread has reached its wait).
size_t BlockedWaiterCount(const std::function<bool(const KernelObject&)>& matches);

// Waits until one of `objects` is signalled (lowest index first), `timeoutMs` passes
// (INFINITE: never) or a pulse releases the thread. Returns WAIT_OBJECT_0 + index or
// WAIT_TIMEOUT. A thread whose stop was requested (threads.h) is parked instead.
// With the manual clock a wait that is not satisfied at once advances the clock by
// its time-out and returns.
DWORD WaitObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, DWORD timeoutMs);

// Waits under Lock() until `ready()` (tested under the lock after every state change)
// or `timeoutMs` passes; returns ready()'s last value. For kinds whose waits are not
// handle waits (a suspended thread's start, ...). A stopped thread parks here too.
bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& ready);

// Sleep: waits `ms` on no object (a stopped thread parks here too).
void SleepFor(DWORD ms);

}  // namespace platform::waits

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
// waitAll must be FALSE (waiting for all objects is not offered: ERROR_INVALID_PARAMETER).
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs);
