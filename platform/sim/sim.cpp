// The SIM manager's sessions. A session that takes notifications has its own thread, which
// hands the device's SimChanged events to the callback one at a time; the device link's
// reader thread only queues them, so that a callback may call the SIM manager again.
#include "platform/sim/sim.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/kernel/handles.h"
#include "platform/link/device_link.h"

namespace {

// Keeps SIM sessions as kernel handles, passes SIM changes to their callbacks and reads the
// phonebook through the device. One link handler, registered once, queues each event to the
// sessions in the shared Listeners set, and each session's thread takes it from its own queue. The
// device is asked to watch when a notifying session starts, and told to stop when the last one
// leaves the set. Sessions without notifications have no thread and serve just as proof of a valid
// handle.
class SimSession final : public platform::KernelObject, public std::enable_shared_from_this<SimSession> {
 public:
  SimSession(SIMCALLBACK callback, DWORD parameter) : callback_(callback), parameter_(parameter) {}

  void Start() {
    // The thread holds its own reference, so the session outlives its handle if the callback
    // closes it and the thread is detached.
    thread_ = std::thread([self = shared_from_this()] { self->Run(); });
  }
  void Queue(const wire::SimChangedEvent& e) {
    std::lock_guard<std::mutex> g(m_);
    notices_.push_back(e);
    cv_.notify_one();
  }
  // Waits for a callback that runs, unless this is its own thread.
  void Stop() {
    {
      std::lock_guard<std::mutex> g(m_);
      // A second Stop returns at once, so the thread is joined or detached just once.
      if (ending_) return;
      ending_ = true;
      cv_.notify_one();
    }
    // A thread cannot join itself, which is what a callback that ends its own session would
    // otherwise attempt.
    if (std::this_thread::get_id() == thread_.get_id()) thread_.detach();
    else if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return !notices_.empty() || ending_; });
      // Ending goes before the queue: notices still waiting are dropped.
      if (ending_) return;
      wire::SimChangedEvent e = notices_.front();
      notices_.pop_front();
      // The lock is released during the callback, so that the link can queue more events and the
      // callback can call Stop, which takes the same mutex.
      lock.unlock();
      // The callback gets a pointer to this local copy, valid only until it returns.
      DWORD index = e.index;
      if (callback_) callback_(e.code, &index, sizeof index, parameter_);
      lock.lock();
    }
  }

  const SIMCALLBACK callback_;
  const DWORD parameter_;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<wire::SimChangedEvent> notices_;
  bool ending_ = false;
  std::thread thread_;
};

struct Listeners {
  std::mutex m;
  std::set<std::shared_ptr<SimSession>> sessions;
};
// The set is never destroyed, so an event arriving while the process exits still finds it.
Listeners& All() {
  static auto* all = new Listeners();
  return *all;
}

void ListenForChanges() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::link::OnEvent<wire::SimChangedEvent>([](const wire::SimChangedEvent& e) {
      Listeners& l = All();
      // The set's mutex is taken before a session's own; Stop must therefore not be called with
      // the set locked by a path that expects the reverse.
      std::lock_guard<std::mutex> g(l.m);
      for (const auto& s : l.sessions) s->Queue(e);
    });
  });
}

// A plain session (no notifications) is a KernelObject of its own kind.
class PlainSession final : public platform::KernelObject {};

bool IsSession(HSIM sim) {
  return platform::LookupHandleAs<SimSession>(sim) || platform::LookupHandleAs<PlainSession>(sim);
}

void CopyText(const std::u16string& from, WCHAR* to, size_t size) {
  // One unit is kept for the terminator: with size 5, a longer text is cut to 4 units. The size
  // must not be 0.
  const size_t n = std::min(from.size(), size - 1);
  std::copy_n(from.data(), n, to);
  to[n] = 0;
}

}  // namespace

HRESULT SimInitialize(DWORD flags, SIMCALLBACK callback, DWORD parameter, HSIM* sim) {
  if (!sim) return E_POINTER;
  *sim = nullptr;
  if (!(flags & SIM_INIT_SIMCARD_NOTIFICATIONS)) {
    *sim = platform::RegisterHandle(std::make_shared<PlainSession>());
    return *sim ? S_OK : E_FAIL;
  }
  ListenForChanges();
  auto session = std::make_shared<SimSession>(callback, parameter);
  session->Start();
  {
    Listeners& l = All();
    std::lock_guard<std::mutex> g(l.m);
    // The session joins the set before the device is asked to watch, so the first event after the
    // answer is not missed.
    l.sessions.insert(session);
  }
  wire::SimWatchAnswer answer;
  if (!platform::link::Call(wire::SimWatchRequest{true}, &answer) || !answer.ok) {
    // The thread already runs and the set holds the session, so the failure is undone by the
    // normal close, which needs a handle for it.
    SimDeinitialize(platform::RegisterHandle(session));
    return E_FAIL;
  }
  *sim = platform::RegisterHandle(session);
  return S_OK;
}

HRESULT SimDeinitialize(HSIM sim) {
  if (auto session = platform::LookupHandleAs<SimSession>(sim)) {
    bool last = false;
    {
      Listeners& l = All();
      std::lock_guard<std::mutex> g(l.m);
      l.sessions.erase(session);
      last = l.sessions.empty();
    }
    if (last) platform::link::Ask(wire::SimWatchRequest{false});
    // Stop may wait for a running callback, and that callback may itself need the set's mutex, so
    // the mutex has been released by now.
    session->Stop();
  } else if (!platform::LookupHandleAs<PlainSession>(sim)) {
    return E_INVALIDARG;
  }
  platform::ReleaseHandle(sim);
  return S_OK;
}

HRESULT SimGetPhonebookStatus(HSIM sim, DWORD location, DWORD* used, DWORD* total) {
  if (!IsSession(sim)) return E_INVALIDARG;
  if (location != SIM_PBSTORAGE_SIM || !used || !total) return E_INVALIDARG;
  wire::SimStatusAnswer answer;
  if (!platform::link::Call(wire::SimStatusRequest{}, &answer)) return E_FAIL;
  // No answer over the link gives E_FAIL; an answer that is not ok means there is no SIM.
  if (!answer.ok) return SIM_E_NOSIM;
  *used = answer.used;
  *total = answer.total;
  return S_OK;
}

HRESULT SimReadPhonebookEntry(HSIM sim, DWORD location, DWORD index, SIMPHONEBOOKENTRY* entry) {
  if (!IsSession(sim)) return E_INVALIDARG;
  // Entries are numbered from 1, so index 0 is refused without asking the device.
  if (location != SIM_PBSTORAGE_SIM || !entry || index == 0) return E_INVALIDARG;
  wire::SimReadAnswer answer;
  if (!platform::link::Call(wire::SimReadRequest{index}, &answer)) return E_FAIL;
  if (!answer.ok) return SIM_E_NOTFOUND;
  CopyText(answer.number, entry->lpszAddress, MAX_LENGTH_ADDRESS);
  CopyText(answer.text, entry->lpszText, MAX_LENGTH_PHONEBOOKENTRYTEXT);
  return S_OK;
}
