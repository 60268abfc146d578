// The process-wide wait: one lock over all waitable state, one condition variable
// that every change notifies, and the list of threads blocked right now (pulses
// release only those).
#include "platform/kernel/waits.h"

#include <condition_variable>
#include <list>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/threads.h"
#include "platform/time/clock.h"

namespace platform::waits {
namespace {

// A thread inside WaitObjects. `released` is set by a pulse to the index of the
// pulsed object; `stop` is the thread's stop flag (null for foreign threads).
struct Waiter {
  const std::vector<std::shared_ptr<KernelObject>>* objects;
  const std::atomic<bool>* stop;
  int released = -1;
};

struct WaitState {
  std::mutex m;
  std::condition_variable cv;
  std::list<Waiter*> blocked;  // in the order the threads began to wait
};

// Never destroyed: detached and parked threads may touch it up to the process's end.
WaitState& State() {
  static auto* s = new WaitState();
  return *s;
}

bool Stopped(const Waiter& w) { return w.stop && w.stop->load(std::memory_order_relaxed); }

int FirstMatch(const Waiter& w, const std::function<bool(const KernelObject&)>& matches) {
  for (size_t i = 0; i < w.objects->size(); ++i)
    if (matches(*(*w.objects)[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::mutex& Lock() { return State().m; }

void NotifyStateChanged() { State().cv.notify_all(); }

size_t ReleaseCurrentWaiters(const std::function<bool(const KernelObject&)>& matches, bool all) {
  size_t released = 0;
  for (Waiter* w : State().blocked) {
    if (w->released >= 0 || Stopped(*w)) continue;
    int i = FirstMatch(*w, matches);
    if (i < 0) continue;
    w->released = i;
    ++released;
    if (!all) break;
  }
  return released;
}

size_t BlockedWaiterCount(const std::function<bool(const KernelObject&)>& matches) {
  std::lock_guard<std::mutex> g(State().m);
  size_t n = 0;
  for (Waiter* w : State().blocked)
    if (w->released < 0 && !Stopped(*w) && FirstMatch(*w, matches) >= 0) ++n;
  return n;
}

DWORD WaitObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, DWORD timeoutMs) {
  threads::ParkIfStopped();
  WaitState& s = State();
  std::unique_lock<std::mutex> lock(s.m);
  Waiter w{&objects, threads::CurrentStopFlag()};
  int hit = -1;
  auto ready = [&] {
    if (w.released >= 0 || Stopped(w)) return true;
    for (size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->IsSignalled()) {
        hit = static_cast<int>(i);
        return true;
      }
    }
    return false;
  };
  auto it = s.blocked.insert(s.blocked.end(), &w);
  bool satisfied = clock::WaitFor(s.cv, lock, timeoutMs, ready);
  s.blocked.erase(it);
  if (Stopped(w)) {
    // Stopped while waiting: the thread takes nothing and does nothing more.
    lock.unlock();
    threads::Park();
  }
  if (w.released >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(w.released);
  if (satisfied && hit >= 0) {
    objects[static_cast<size_t>(hit)]->OnWaitSatisfied();
    return WAIT_OBJECT_0 + static_cast<DWORD>(hit);
  }
  return WAIT_TIMEOUT;
}

bool WaitUntil(DWORD timeoutMs, const std::function<bool()>& ready) {
  threads::ParkIfStopped();
  const std::atomic<bool>* stop = threads::CurrentStopFlag();
  WaitState& s = State();
  std::unique_lock<std::mutex> lock(s.m);
  bool result = false;
  clock::WaitFor(s.cv, lock, timeoutMs, [&] {
    result = ready();
    return result || (stop && stop->load(std::memory_order_relaxed));
  });
  lock.unlock();
  threads::ParkIfStopped();
  return result;
}

void SleepFor(DWORD ms) {
  threads::ParkIfStopped();
  if (ms == 0) {
    std::this_thread::yield();
    return;
  }
  WaitUntil(ms, [] { return false; });
}

}  // namespace platform::waits

namespace {

bool CollectObjects(DWORD count, const HANDLE* handles, std::vector<std::shared_ptr<platform::KernelObject>>* out) {
  out->reserve(count);
  for (DWORD i = 0; i < count; ++i) {
    auto object = platform::LookupHandle(handles[i]);
    if (!object || !object->IsWaitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    out->push_back(std::move(object));
  }
  return true;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
  platform::threads::ParkIfStopped();
  std::vector<std::shared_ptr<platform::KernelObject>> objects;
  if (!CollectObjects(1, &handle, &objects)) return WAIT_FAILED;
  return platform::waits::WaitObjects(objects, timeoutMs);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD timeoutMs) {
  platform::threads::ParkIfStopped();
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles || waitAll) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  std::vector<std::shared_ptr<platform::KernelObject>> objects;
  if (!CollectObjects(count, handles, &objects)) return WAIT_FAILED;
  return platform::waits::WaitObjects(objects, timeoutMs);
}
