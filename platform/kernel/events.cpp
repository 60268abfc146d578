// Events and their local proxies of the device's named events.
//
// Every handle is its own EventHandle object over a shared EventState, so that each
// handle of a named event is counted by the device and closed there on its own.
// State changes happen under the wait lock (waits.h) and wake every waiter.
#include "platform/kernel/events.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"
#include "platform/link/device_link.h"

namespace platform::events {
namespace {

using wire::EventAction;

// The state all handles of one event share. `signalled` is guarded by the wait lock.
struct EventState {
  EventState(bool manual, bool signalled, std::u16string name, uint32_t deviceId)
      : manualReset(manual), signalled(signalled), name(std::move(name)), deviceId(deviceId) {}
  const bool manualReset;
  bool signalled;
  const std::u16string name;  // empty for an unnamed event
  const uint32_t deviceId;    // the device's id of a named event; 0 when it lives in this process
};

void SendTaken(uint32_t deviceId);

class EventHandle : public KernelObject {
 public:
  explicit EventHandle(std::shared_ptr<EventState> state) : state(std::move(state)) {}
  ~EventHandle() override {
    if (state->deviceId) {
      link::Tell(wire::EventCloseNotice{state->deviceId});
    }
  }
  bool IsWaitable() const override { return true; }
  bool IsSignalled() const override { return state->signalled; }
  void OnWaitSatisfied() override {
    if (state->manualReset) return;
    state->signalled = false;
    if (state->deviceId) SendTaken(state->deviceId);
  }
  const std::shared_ptr<EventState> state;
};

// Named events of this process when there is no device, and the proxies of the
// device's named events. `early` holds changes that arrived for an id while an open
// was on its way back (the opener applies the newer ones to the proxy it makes).
struct EarlyChange {
  uint32_t version = 0;
  bool signalled = false;
};
struct Names {
  std::mutex m;
  std::map<std::u16string, std::weak_ptr<EventState>> local;
  std::map<uint32_t, std::weak_ptr<EventState>> proxies;
  std::map<uint32_t, EarlyChange> early;
  int opensInFlight = 0;
};
Names& TheNames() {
  static auto* n = new Names();  // never destroyed: the link's reader thread may use it up to _exit
  return *n;
}

// A wait in this process took an auto-reset named event: the device resets it for the
// others. "Taken" notices leave from their own thread: a wait takes an event under the wait
// lock, where no socket write may block.
struct TakenOutbox {
  std::mutex m;
  std::condition_variable cv;
  std::deque<uint32_t> ids;
  bool running = false;
};
TakenOutbox& Outbox() {
  static auto* o = new TakenOutbox();
  return *o;
}

void SendTaken(uint32_t deviceId) {
  TakenOutbox& o = Outbox();
  std::lock_guard<std::mutex> g(o.m);
  o.ids.push_back(deviceId);
  if (!o.running) {
    o.running = true;
    std::thread([&o] {
      std::unique_lock<std::mutex> lock(o.m);
      for (;;) {
        o.cv.wait(lock, [&o] { return !o.ids.empty(); });
        uint32_t id = o.ids.front();
        o.ids.pop_front();
        lock.unlock();
        link::Tell(wire::EventTakenNotice{id});
        lock.lock();
      }
    }).detach();
  }
  o.cv.notify_one();
}

bool MatchesState(const KernelObject& object, const EventState* state) {
  auto* handle = dynamic_cast<const EventHandle*>(&object);
  return handle && handle->state.get() == state;
}

// Applies a change to the state as the phone does it.
void Apply(EventState& state, EventAction action) {
  {
    std::lock_guard<std::mutex> g(waits::Lock());
    if (action == EventAction::Set) {
      state.signalled = true;
    } else if (action == EventAction::Reset) {
      state.signalled = false;
    } else if (action == EventAction::Pulse) {
      waits::ReleaseCurrentWaiters([&state](const KernelObject& o) { return MatchesState(o, &state); },
                                   state.manualReset);
      state.signalled = false;
    }
  }
  waits::NotifyStateChanged();
}

// A change of a named event from the device. Runs on the link's reader thread.
void OnDeviceEventState(const wire::EventStateEvent& change) {
  uint32_t id = change.id, version = change.version;
  EventAction action = change.action;
  if (action != EventAction::Pulse && action != EventAction::Reset && action != EventAction::Set) return;
  std::shared_ptr<EventState> state;
  {
    Names& n = TheNames();
    std::lock_guard<std::mutex> g(n.m);
    auto it = n.proxies.find(id);
    if (it != n.proxies.end()) state = it->second.lock();
    if (!state) {
      // No proxy yet: a pulse has no waiter here, so only the resulting state matters.
      if (n.opensInFlight > 0) {
        EarlyChange& e = n.early[id];
        if (version > e.version) e = {version, action == EventAction::Set};
      }
      return;
    }
  }
  Apply(*state, action);
}

void InstallDeviceHandler() {
  static std::once_flag once;
  std::call_once(once, [] { link::OnEvent<wire::EventStateEvent>(OnDeviceEventState); });
}

// Drops the entries of events whose last handle was closed (called under Names::m).
template <typename Map>
void ForgetClosed(Map& map) {
  std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
}

HANDLE NewHandle(std::shared_ptr<EventState> state) {
  HANDLE h = RegisterHandle(std::make_shared<EventHandle>(std::move(state)));
  if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return h;
}

enum class OpenMode { CreateOrOpen, OpenOnly };

// A named event of this process (no device).
HANDLE OpenLocal(const std::u16string& name, OpenMode mode, bool manual, bool initial) {
  Names& n = TheNames();
  std::shared_ptr<EventState> state;
  bool existed = false;
  {
    std::lock_guard<std::mutex> g(n.m);
    auto it = n.local.find(name);
    if (it != n.local.end()) state = it->second.lock();
    existed = state != nullptr;
    if (!state) {
      if (mode == OpenMode::OpenOnly) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
      }
      ForgetClosed(n.local);
      state = std::make_shared<EventState>(manual, initial, name, 0);
      n.local[name] = state;
    }
  }
  HANDLE h = NewHandle(std::move(state));
  if (h) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

// A named event of the device. *lost is set when the device did not answer.
HANDLE OpenOnDevice(const std::u16string& name, OpenMode mode, bool manual, bool initial, bool* lost) {
  InstallDeviceHandler();
  Names& n = TheNames();
  {
    std::lock_guard<std::mutex> g(n.m);
    ++n.opensInFlight;
  }
  wire::EventOpenAnswer opened;
  *lost = !link::Call(wire::EventOpenRequest{name, mode == OpenMode::CreateOrOpen, manual, initial}, &opened);
  uint32_t id = opened.id, version = opened.version;
  bool existed = opened.existed, signalled = opened.signalled, deviceManual = opened.manualReset;

  std::shared_ptr<EventState> state;
  {
    std::lock_guard<std::mutex> g(n.m);
    if (!*lost && id != 0) {
      auto it = n.proxies.find(id);
      if (it != n.proxies.end()) state = it->second.lock();
      if (!state || state->name != name) {
        // Our first handle of it: the answer's state, unless a newer change overtook it.
        auto e = n.early.find(id);
        if (e != n.early.end() && e->second.version > version) signalled = e->second.signalled;
        ForgetClosed(n.proxies);
        state = std::make_shared<EventState>(deviceManual, signalled, name, id);
        n.proxies[id] = state;
      }
      n.early.erase(id);
    }
    if (--n.opensInFlight == 0) n.early.clear();
  }
  if (*lost) return nullptr;
  if (id == 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  HANDLE h = NewHandle(std::move(state));
  if (h) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

HANDLE OpenNamed(LPCWSTR name, OpenMode mode, bool manual, bool initial) {
  std::u16string n(name);
  if (n.size() > MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return nullptr;
  }
  if (link::Connected()) {
    bool lost = false;
    HANDLE h = OpenOnDevice(n, mode, manual, initial, &lost);
    if (!lost) return h;
    // The device went away: the program goes on with events of its own.
  }
  return OpenLocal(n, mode, manual, initial);
}

std::shared_ptr<EventState> StateOf(HANDLE event) {
  auto handle = LookupHandleAs<EventHandle>(event);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return handle->state;
}

BOOL Change(HANDLE event, EventAction action) {
  auto state = StateOf(event);
  if (!state) return FALSE;
  if (state->deviceId) {
    // The device passes the change to every holder, this process first, before it answers.
    if (link::Ask(wire::EventChangeRequest{state->deviceId, action}).ok) return TRUE;
    // The device is gone or has forgotten the event: the change stays in this process.
  }
  Apply(*state, action);
  return TRUE;
}

}  // namespace

size_t WaitersOn(HANDLE event) {
  auto state = StateOf(event);
  if (!state) return 0;
  return waits::BlockedWaiterCount([&state](const KernelObject& o) { return MatchesState(o, state.get()); });
}

}  // namespace platform::events

using platform::events::OpenMode;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  if (!name || !*name) {
    HANDLE h = platform::events::NewHandle(
        std::make_shared<platform::events::EventState>(manualReset != FALSE, initialState != FALSE, u"", 0));
    if (h) SetLastError(ERROR_SUCCESS);
    return h;
  }
  return platform::events::OpenNamed(name, OpenMode::CreateOrOpen, manualReset != FALSE, initialState != FALSE);
}

HANDLE OpenEventW(DWORD desiredAccess, BOOL inheritHandle, LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::events::OpenNamed(name, OpenMode::OpenOnly, false, false);
}

BOOL SetEvent(HANDLE event) { return platform::events::Change(event, wire::EventAction::Set); }
BOOL ResetEvent(HANDLE event) { return platform::events::Change(event, wire::EventAction::Reset); }
BOOL PulseEvent(HANDLE event) { return platform::events::Change(event, wire::EventAction::Pulse); }

BOOL EventModify(HANDLE event, DWORD function) {
  if (function != EVENT_PULSE && function != EVENT_RESET && function != EVENT_SET) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // EventModify's functions are the wire's actions: 1 pulse, 2 reset, 3 set.
  return platform::events::Change(event, static_cast<wire::EventAction>(function));
}
