// StartWorkerThread and StopWorkerThread.
#include "watcher/worker_threads.h"

#include "library/log_file.h"
#include "platform/kernel/events.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"

bool StartWorkerThread(WatcherHandle* thread, WatcherHandle* stopEvent, LPTHREAD_START_ROUTINE start,
                       LPVOID parameter) {
  if (!thread || !stopEvent || !start) return false;
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  stopEvent->store(event);
  if (!event) return false;
  // The worker holds its stop event from its first instruction on, so a stop that comes
  // before it reads the watcher's record is not missed.
  HANDLE created = CreateThread(nullptr, 0, start, parameter ? parameter : event, 0, nullptr);
  thread->store(created);
  return created != nullptr;
}

bool StopWorkerThread(WatcherHandle* thread, WatcherHandle* stopEvent, DWORD waitMs, const char16_t* name) {
  if (!thread || !stopEvent) return true;
  HANDLE event = stopEvent->exchange(nullptr);
  if (!event) return true;
  SetEvent(event);
  bool ended = true;
  if (HANDLE worker = thread->exchange(nullptr)) {
    if (WaitForSingleObject(worker, waitMs) != WAIT_OBJECT_0) {
      ended = false;
      if (Watcher.DebugOn) LogPrintf(u"%s thread did not end", name ? name : u"");
      // The cooperative stop: the thread is parked at its next wait and left detached.
      TerminateThread(worker, static_cast<DWORD>(-1));
    }
    CloseHandle(worker);
  }
  CloseHandle(event);
  return ended;
}
