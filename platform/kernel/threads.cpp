// Threads as kernel objects: each CreateThread runs a detached std::thread that owns
// a reference to its record; the record is the waitable object behind the handle.
#include "platform/kernel/threads.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"

namespace platform::threads {
namespace {

// What a thread made by CreateThread shares with its handles. `ended`, `exitCode`
// and `suspendCount` are guarded by the wait lock (waits.h).
class ThreadObject : public KernelObject {
 public:
  ThreadObject(DWORD id, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD suspendCount)
      : id(id), start(start), parameter(parameter), suspendCount(suspendCount) {}
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return ended; }

  const DWORD id;
  const LPTHREAD_START_ROUTINE start;
  const LPVOID parameter;
  std::atomic<bool> stopRequested{false};
  std::atomic<int> priority{THREAD_PRIORITY_NORMAL};
  DWORD exitThreadCode = 0;  // written by the thread itself in ExitThread
  bool exiting = false;      // likewise
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD suspendCount;
};

std::atomic<DWORD> g_nextThreadId{0x200};
thread_local DWORD t_threadId = 0;
thread_local ThreadObject* t_self = nullptr;                  // threads made by CreateThread
thread_local int t_foreignPriority = THREAD_PRIORITY_NORMAL;  // the main thread and other host threads

// The pseudo handle of GetCurrentThread; table handles are multiples of 4 from 0x1000.
HANDLE const kCurrentThreadPseudo = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

DWORD NewThreadId() { return g_nextThreadId.fetch_add(1, std::memory_order_relaxed); }

void Finish(ThreadObject& t, DWORD code) {
  {
    std::lock_guard<std::mutex> g(waits::Lock());
    if (t.ended) return;  // a TerminateThread came first and fixed the code
    t.ended = true;
    t.exitCode = code;
  }
  waits::NotifyStateChanged();
}

void RunThread(const std::shared_ptr<ThreadObject>& self) {
  t_threadId = self->id;
  // A suspended thread waits for ResumeThread. A thread stopped before its start ends
  // unstarted (it is not yet a stoppable thread here, so the wait does not park it).
  waits::WaitUntil(INFINITE, [&] { return self->suspendCount == 0 || self->stopRequested.load(); });
  if (self->stopRequested.load()) return;
  t_self = self.get();
  DWORD code = 0;
  try {
    code = self->start(self->parameter);
  } catch (...) {
    if (self->exiting) {
      // ExitThread: the thread's stack unwinds through here with the code it left; the
      // unwinding must go on to the thread's end.
      Finish(*self, self->exitThreadCode);
      throw;
    }
    std::fprintf(stderr, "thread %u ended by an uncaught exception\n", static_cast<unsigned>(self->id));
    code = 0xFFFFFFFFu;
  }
  Finish(*self, code);
}

// The thread a handle names: a table handle, or the pseudo handle on a thread made by
// CreateThread (whose record its own thread keeps alive). Null for the pseudo handle on
// a host thread (`*foreignSelf` set) and for a bad handle.
std::shared_ptr<ThreadObject> Resolve(HANDLE handle, ThreadObject** object, bool* foreignSelf) {
  *foreignSelf = false;
  *object = nullptr;
  if (handle == kCurrentThreadPseudo) {
    *object = t_self;
    *foreignSelf = t_self == nullptr;
    return nullptr;
  }
  auto found = LookupHandleAs<ThreadObject>(handle);
  *object = found.get();
  return found;
}

}  // namespace

DWORD CurrentThreadToken() {
  if (t_threadId == 0) t_threadId = NewThreadId();
  return t_threadId;
}

const std::atomic<bool>* CurrentStopFlag() { return t_self ? &t_self->stopRequested : nullptr; }

void ParkIfStopped() {
  if (t_self && t_self->stopRequested.load(std::memory_order_relaxed)) Park();
}

void Park() {
  // A private lock and condition that nothing ever signals: the thread holds no
  // platform lock here and never runs again.
  static auto* m = new std::mutex();
  static auto* cv = new std::condition_variable();
  std::unique_lock<std::mutex> lock(*m);
  for (;;) cv->wait(lock);
}

}  // namespace platform::threads

using platform::threads::ThreadObject;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, DWORD stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId) {
  if (!start || (flags & ~(CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DWORD id = platform::threads::NewThreadId();
  auto object = std::make_shared<ThreadObject>(id, start, parameter, (flags & CREATE_SUSPENDED) ? 1u : 0u);
  HANDLE handle = platform::RegisterHandle(object);
  try {
    std::thread([object] { platform::threads::RunThread(object); }).detach();
  } catch (const std::system_error&) {
    platform::ReleaseHandle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (threadId) *threadId = id;
  return handle;
}

HANDLE GetCurrentThread() { return platform::threads::kCurrentThreadPseudo; }

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
  ThreadObject* t;
  bool foreign;
  auto keep = platform::threads::Resolve(thread, &t, &foreign);
  if (!exitCode || (!t && !foreign)) {
    SetLastError(t || foreign ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (foreign) {
    *exitCode = STILL_ACTIVE;
    return TRUE;
  }
  std::lock_guard<std::mutex> g(platform::waits::Lock());
  *exitCode = t->exitCode;
  return TRUE;
}

void ExitThread(DWORD exitCode) {
  if (ThreadObject* self = platform::threads::t_self) {
    self->exitThreadCode = exitCode;
    self->exiting = true;
  }
  // Unwinds the thread's stack to its start routine's caller (RunThread), which records the end.
  pthread_exit(nullptr);
}

BOOL TerminateThread(HANDLE thread, DWORD exitCode) {
  ThreadObject* t;
  bool foreign;
  auto keep = platform::threads::Resolve(thread, &t, &foreign);
  if (!t) {
    // The main thread is never stopped: the program ends by leaving WinMain.
    SetLastError(foreign ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(platform::waits::Lock());
    if (t->ended) return TRUE;
    // Cooperative stop: the thread counts as ended now; it parks at (or in) its next wait.
    t->stopRequested.store(true);
    t->ended = true;
    t->exitCode = exitCode;
  }
  platform::waits::NotifyStateChanged();
  return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  ThreadObject* t;
  bool foreign;
  auto keep = platform::threads::Resolve(thread, &t, &foreign);
  if (!t && !foreign) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (foreign)
    platform::threads::t_foreignPriority = priority;
  else
    t->priority.store(priority);
  return TRUE;
}

int GetThreadPriority(HANDLE thread) {
  ThreadObject* t;
  bool foreign;
  auto keep = platform::threads::Resolve(thread, &t, &foreign);
  if (foreign) return platform::threads::t_foreignPriority;
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return THREAD_PRIORITY_ERROR_RETURN;
  }
  return t->priority.load();
}

DWORD ResumeThread(HANDLE thread) {
  ThreadObject* t;
  bool foreign;
  auto keep = platform::threads::Resolve(thread, &t, &foreign);
  if (!t) {
    if (foreign) return 0;  // a running host thread: not suspended
    SetLastError(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFFu;
  }
  DWORD previous;
  {
    std::lock_guard<std::mutex> g(platform::waits::Lock());
    previous = t->suspendCount;
    if (t->suspendCount > 0) --t->suspendCount;
  }
  platform::waits::NotifyStateChanged();
  return previous;
}

bool ThreadStopRequested() {
  ThreadObject* self = platform::threads::t_self;
  return self && self->stopRequested.load(std::memory_order_relaxed);
}
