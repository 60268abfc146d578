// Starting and stopping the watcher's worker threads.
//
// A worker waits on its stop event among others and ends when it is set. The stop is a
// level, never a pulse, so a worker that is busy when it comes still sees it at its next
// wait. A worker that has not ended after the bounded wait cannot be killed inside a
// process here: it is stopped cooperatively (TerminateThread marks it, and it is parked
// for good at its next platform wait), logged, and left detached until the process ends.
#pragma once

#include "platform/kernel/threads.h"
#include "watcher/watcher_state.h"

// Creates the worker's stop event (auto-reset, not signalled) and, when it exists, starts
// `start(parameter)`, or `start(the stop event)` when `parameter` is null. Without the event no thread is started. True when the thread runs.
bool StartWorkerThread(WatcherHandle* thread, WatcherHandle* stopEvent, LPTHREAD_START_ROUTINE start,
                       LPVOID parameter);

// When the stop event exists: sets it; when the thread exists waits for it at most
// `waitMs`, stops it when it has not ended (logged with `DebugOn` under `name`) and closes
// its handle; closes the event. Both handles are null afterwards. True when the thread
// ended within the wait (or there was none).
bool StopWorkerThread(WatcherHandle* thread, WatcherHandle* stopEvent, DWORD waitMs, const char16_t* name);
