// The device's named events: one table by case-sensitive name, the open handles of
// every holder process, and the passing of each change to every holder's proxy.
//
// Requests: EventOpen, EventChange; notices EventClose, EventTaken (wire/messages.h).
// Every change goes out as an EventStateEvent to each holder, the changing process
// included, before the changer's answer, so that a process sees its own change when its
// call returns. A holder's handles are dropped when its process ends; an event without
// handles is gone.
// Control: `event NAME set|reset|pulse|state`; state answers "set|reset manual|auto HANDLES".
#include "device/event_area.h"

#include <map>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"

namespace device {
namespace {

using wire::EventAction;

struct NamedEvent {
  uint32_t id = 0;
  std::u16string name;
  bool manualReset = false;
  bool signalled = false;
  uint32_t version = 0;                  // counts changes; proxies order early changes by it
  std::map<uint32_t, uint32_t> holders;  // process id -> open handles
  bool deviceHeld = false;               // a service of the device holds it: it stays without handles
};

const char* ActionName(EventAction action) {
  switch (action) {
    case EventAction::Pulse: return "pulse";
    case EventAction::Reset: return "reset";
    case EventAction::Set: return "set";
  }
  return "?";
}

bool IsAction(EventAction action) {
  return action == EventAction::Pulse || action == EventAction::Reset || action == EventAction::Set;
}

class EventTable {
 public:
  explicit EventTable(DeviceCore& core) : core_(core) {}

  wire::EventOpenAnswer OnEventOpen(Session& from, const wire::EventOpenRequest& r) {
    const std::u16string& name = r.name;
    NamedEvent* e = Find(name);
    bool existed = e != nullptr;
    if (!e && r.create && !name.empty()) {
      NamedEvent fresh;
      fresh.id = nextId_++;
      fresh.name = name;
      fresh.manualReset = r.manualReset;
      fresh.signalled = r.initial;
      e = &byName_.emplace(name, std::move(fresh)).first->second;
      idToName_[e->id] = name;
    }
    if (!e) return {};
    ++e->holders[from.processId];
    return {e->id, existed, e->signalled, e->manualReset, e->version};
  }

  wire::EventChangeAnswer OnEventChange(Session& from, const wire::EventChangeRequest& r) {
    NamedEvent* e = FindId(r.id);
    if (!e || !IsAction(r.action)) return {false};
    Apply(*e, r.action, from.image);
    return {true};
  }

  // A wait in the sender took an auto-reset event.
  void OnEventTaken(Session& from, const wire::EventTakenNotice& n) {
    NamedEvent* e = FindId(n.id);
    if (e && !e->manualReset && e->signalled) Apply(*e, EventAction::Reset, from.image);
  }

  // One handle closed.
  void OnEventClose(Session& from, const wire::EventCloseNotice& n) {
    NamedEvent* e = FindId(n.id);
    if (!e) return;
    auto h = e->holders.find(from.processId);
    if (h == e->holders.end()) return;
    if (--h->second == 0) e->holders.erase(h);
    if (Unheld(*e)) Erase(*e);
  }

  void ProcessEnded(uint32_t processId) {
    std::vector<NamedEvent*> emptied;
    for (auto& [name, e] : byName_) {
      e.holders.erase(processId);
      if (Unheld(e)) emptied.push_back(&e);
    }
    for (NamedEvent* e : emptied) Erase(*e);
  }

  // A change from the device itself (services, control commands).
  bool ChangeByName(const std::u16string& name, EventAction action) {
    NamedEvent* e = Find(name);
    if (!e || !IsAction(action)) return false;
    Apply(*e, action, u"");
    return true;
  }

  // A service of the device creates the event (when it is not there) and holds it.
  void HoldForDevice(const std::u16string& name, bool manualReset) {
    NamedEvent* e = Find(name);
    if (!e) {
      NamedEvent fresh;
      fresh.id = nextId_++;
      fresh.name = name;
      fresh.manualReset = manualReset;
      e = &byName_.emplace(name, std::move(fresh)).first->second;
      idToName_[e->id] = name;
    }
    e->deviceHeld = true;
  }

  void Listen(NamedEventListener listener) { listeners_.push_back(std::move(listener)); }

  bool Info(const std::u16string& name, NamedEventState* out) {
    NamedEvent* e = Find(name);
    if (!e) return false;
    out->manualReset = e->manualReset;
    out->signalled = e->signalled;
    out->holders = 0;
    for (auto& [process, count] : e->holders) out->holders += count;
    return true;
  }

  // event NAME set|reset|pulse|state
  CtlResult EventCommand(const Args& a) {
    std::u16string name = base::Utf8ToUtf16(a[1]);
    const std::string& verb = a[2];
    if (verb == "state") {
      NamedEventState st;
      if (!Info(name, &st)) return CtlResult::Error("no event '" + a[1] + "'");
      return CtlResult::Ok(std::string(st.signalled ? "set" : "reset") + (st.manualReset ? " manual " : " auto ") +
                           std::to_string(st.holders));
    }
    EventAction action = verb == "set"     ? EventAction::Set
                         : verb == "reset" ? EventAction::Reset
                         : verb == "pulse" ? EventAction::Pulse
                                           : EventAction{};
    if (!IsAction(action)) return CtlResult::Usage();
    if (!ChangeByName(name, action)) return CtlResult::Error("no event '" + a[1] + "'");
    return CtlResult::Ok();
  }

 private:
  NamedEvent* Find(const std::u16string& name) {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
  }

  NamedEvent* FindId(uint32_t id) {
    auto it = idToName_.find(id);
    return it == idToName_.end() ? nullptr : Find(it->second);
  }

  static bool Unheld(const NamedEvent& e) { return e.holders.empty() && !e.deviceHeld; }

  void Erase(NamedEvent& e) {
    idToName_.erase(e.id);
    std::u16string name = e.name;
    byName_.erase(name);
  }

  // The new state, then the change to every holder still connected.
  void Apply(NamedEvent& e, EventAction action, const std::u16string& fromImage) {
    e.signalled = action == EventAction::Set;
    ++e.version;
    wire::EventStateEvent change{e.id, action, e.version};
    std::vector<uint32_t> gone;
    for (auto& [process, count] : e.holders) {
      Session* s = core_.SessionOf(process);
      if (s)
        core_.SendEvent(*s, change);
      else
        gone.push_back(process);
    }
    for (uint32_t process : gone) e.holders.erase(process);
    JournalEntry j;
    j.tick = core_.Tick();
    j.kind = "event";
    j.from = fromImage.empty() ? "device" : base::Utf16ToUtf8(fromImage);
    j.text = base::Utf16ToUtf8(e.name) + " " + ActionName(action);
    core_.journal().Add(j);
    std::u16string name = e.name;
    if (Unheld(e)) Erase(e);
    // The device's services hear the change last; one may change the event again.
    std::vector<NamedEventListener> listeners = listeners_;
    for (const NamedEventListener& listener : listeners) listener(name, action);
  }

  DeviceCore& core_;
  std::map<std::u16string, NamedEvent> byName_;
  std::map<uint32_t, std::u16string> idToName_;
  std::vector<NamedEventListener> listeners_;
  uint32_t nextId_ = 1;  // never reused during the device's run
};

}  // namespace

void InstallEventArea(DeviceCore& core) {
  EventTable& table = core.Keep<EventTable>(core);
  core.Serve(table, &EventTable::OnEventOpen);
  core.Serve(table, &EventTable::OnEventChange);
  core.Serve(table, &EventTable::OnEventTaken);
  core.Serve(table, &EventTable::OnEventClose);
  core.OnSessionEnded([&table](Session& s) { table.ProcessEnded(s.processId); });
  core.AddCommand({"event", {"NAME set|reset|pulse|state"}, "sets, resets or pulses a named event, or its state"},
                  table, &EventTable::EventCommand);
}

bool ChangeNamedEvent(DeviceCore& core, const std::u16string& name, wire::EventAction action) {
  EventTable* table = core.Find<EventTable>();
  return table && table->ChangeByName(name, action);
}

void HoldNamedEvent(DeviceCore& core, const std::u16string& name, bool manualReset) {
  if (EventTable* table = core.Find<EventTable>()) table->HoldForDevice(name, manualReset);
}

void ListenToNamedEvents(DeviceCore& core, NamedEventListener listener) {
  if (EventTable* table = core.Find<EventTable>()) table->Listen(std::move(listener));
}

bool NamedEventInfo(DeviceCore& core, const std::u16string& name, NamedEventState* out) {
  EventTable* table = core.Find<EventTable>();
  return table && out && table->Info(name, out);
}

}  // namespace device
