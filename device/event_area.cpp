// The device's named events: one table by case-sensitive name, the open handles of
// every holder process, and the passing of each change to every holder's proxy.
//
// Requests: EventOpen, EventChange, EventClose (protocol.h). Every change goes out as
// an EventState to each holder, the changing process included, before the changer's
// answer, so that a process sees its own change when its call returns. A holder's
// handles are dropped when its process ends; an event without handles is gone.
// Control: `event NAME set|reset|pulse|state`; state answers "set|reset manual|auto HANDLES".
#include "device/event_area.h"

#include <map>
#include <memory>
#include <mutex>

#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "base/utf.h"

namespace device {
namespace {

constexpr uint8_t kActionPulse = 1;
constexpr uint8_t kActionReset = 2;
constexpr uint8_t kActionSet = 3;
constexpr uint8_t kActionTaken = 4;  // a wait in the sender took an auto-reset event (one-way)

struct NamedEvent {
  uint32_t id = 0;
  std::u16string name;
  bool manualReset = false;
  bool signalled = false;
  uint32_t version = 0;                  // counts changes; proxies order early changes by it
  std::map<uint32_t, uint32_t> holders;  // process id -> open handles
};

const char* ActionName(uint8_t action) {
  switch (action) {
    case kActionPulse:
      return "pulse";
    case kActionReset:
      return "reset";
    case kActionSet:
      return "set";
    default:
      return "?";
  }
}

class EventTable {
 public:
  explicit EventTable(DeviceCore& core) : core_(core) {}

  // name str16, create u8, manualReset u8, initial u8
  //   -> id u32 (0: none), existed u8, signalled u8, manualReset u8, version u32
  void Open(Session& from, uint32_t seq, wire::WireReader& in) {
    std::u16string name = in.str16();
    bool create = in.u8() != 0;
    bool manual = in.u8() != 0;
    bool initial = in.u8() != 0;
    if (in.failed()) return;
    wire::WireWriter w;
    NamedEvent* e = Find(name);
    bool existed = e != nullptr;
    if (!e && create && !name.empty()) {
      NamedEvent fresh;
      fresh.id = nextId_++;
      fresh.name = name;
      fresh.manualReset = manual;
      fresh.signalled = initial;
      e = &byName_.emplace(name, std::move(fresh)).first->second;
      idToName_[e->id] = name;
    }
    if (!e) {
      w.u32(0).u8(0).u8(0).u8(0).u32(0);
    } else {
      ++e->holders[from.processId];
      w.u32(e->id).u8(existed ? 1 : 0).u8(e->signalled ? 1 : 0).u8(e->manualReset ? 1 : 0).u32(e->version);
    }
    core_.Reply(from, seq, w);
  }

  // id u32, action u8 -> ok u8 (no answer for a one-way "taken")
  void Change(Session& from, uint32_t seq, wire::WireReader& in) {
    uint32_t id = in.u32();
    uint8_t action = in.u8();
    if (in.failed()) return;
    NamedEvent* e = FindId(id);
    bool ok = false;
    if (e && action == kActionTaken) {
      if (!e->manualReset && e->signalled) Apply(*e, kActionReset, from.image);
      ok = true;
    } else if (e && action >= kActionPulse && action <= kActionSet) {
      Apply(*e, action, from.image);
      ok = true;
    }
    if (seq == 0) return;
    wire::WireWriter w;
    w.u8(ok ? 1 : 0);
    core_.Reply(from, seq, w);
  }

  // id u32 =|
  void Close(Session& from, wire::WireReader& in) {
    uint32_t id = in.u32();
    if (in.failed()) return;
    NamedEvent* e = FindId(id);
    if (!e) return;
    auto h = e->holders.find(from.processId);
    if (h == e->holders.end()) return;
    if (--h->second == 0) e->holders.erase(h);
    if (e->holders.empty()) Erase(*e);
  }

  void ProcessEnded(uint32_t processId) {
    std::vector<NamedEvent*> emptied;
    for (auto& [name, e] : byName_) {
      e.holders.erase(processId);
      if (e.holders.empty()) emptied.push_back(&e);
    }
    for (NamedEvent* e : emptied) Erase(*e);
  }

  // A change from the device itself (services, control commands).
  bool ChangeByName(const std::u16string& name, uint8_t action) {
    NamedEvent* e = Find(name);
    if (!e || action < kActionPulse || action > kActionSet) return false;
    Apply(*e, action, u"");
    return true;
  }

  bool Info(const std::u16string& name, NamedEventState* out) {
    NamedEvent* e = Find(name);
    if (!e) return false;
    out->manualReset = e->manualReset;
    out->signalled = e->signalled;
    out->holders = 0;
    for (auto& [process, count] : e->holders) out->holders += count;
    return true;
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

  void Erase(NamedEvent& e) {
    idToName_.erase(e.id);
    std::u16string name = e.name;
    byName_.erase(name);
  }

  // The new state, then the change to every holder still connected.
  void Apply(NamedEvent& e, uint8_t action, const std::u16string& fromImage) {
    e.signalled = action == kActionSet;
    ++e.version;
    wire::WireWriter w;
    w.u32(e.id).u8(action).u32(e.version);
    std::vector<uint32_t> gone;
    for (auto& [process, count] : e.holders) {
      Session* s = core_.SessionOf(process);
      if (s)
        core_.SendEvent(*s, wire::Op::EventState, w);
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
    if (e.holders.empty()) Erase(e);
  }

  DeviceCore& core_;
  std::map<std::u16string, NamedEvent> byName_;
  std::map<uint32_t, std::u16string> idToName_;
  uint32_t nextId_ = 1;  // never reused during the device's run
};

// Each core's table, for the services that change events by name. The core's
// handlers own the table; this map only finds it.
std::mutex g_tablesMutex;
std::map<const DeviceCore*, std::weak_ptr<EventTable>>& Tables() {
  static auto* tables = new std::map<const DeviceCore*, std::weak_ptr<EventTable>>();
  return *tables;
}

std::shared_ptr<EventTable> TableOf(DeviceCore& core) {
  std::lock_guard<std::mutex> g(g_tablesMutex);
  auto it = Tables().find(&core);
  return it == Tables().end() ? nullptr : it->second.lock();
}

CtlResult EventCommand(EventTable& table, const Args& a) {
  if (a.size() != 3) return CtlResult::Error("usage: event NAME set|reset|pulse|state");
  std::u16string name = base::Utf8ToUtf16(a[1]);
  const std::string& verb = a[2];
  if (verb == "state") {
    NamedEventState st;
    if (!table.Info(name, &st)) return CtlResult::Error("no event '" + a[1] + "'");
    return CtlResult::Ok(std::string(st.signalled ? "set" : "reset") + (st.manualReset ? " manual " : " auto ") +
                         std::to_string(st.holders));
  }
  uint8_t action = verb == "set" ? kActionSet : verb == "reset" ? kActionReset : verb == "pulse" ? kActionPulse : 0;
  if (!action) return CtlResult::Error("usage: event NAME set|reset|pulse|state");
  if (!table.ChangeByName(name, action)) return CtlResult::Error("no event '" + a[1] + "'");
  return CtlResult::Ok();
}

}  // namespace

void InstallEventArea(DeviceCore& core) {
  auto table = std::make_shared<EventTable>(core);
  {
    std::lock_guard<std::mutex> g(g_tablesMutex);
    std::erase_if(Tables(), [](const auto& entry) { return entry.second.expired(); });
    Tables()[&core] = table;
  }
  core.OnRequest(wire::Op::EventOpen,
                 [table](Session& from, uint32_t seq, wire::WireReader& in) { table->Open(from, seq, in); });
  core.OnRequest(wire::Op::EventChange,
                 [table](Session& from, uint32_t seq, wire::WireReader& in) { table->Change(from, seq, in); });
  core.OnRequest(wire::Op::EventClose,
                 [table](Session& from, uint32_t, wire::WireReader& in) { table->Close(from, in); });
  // The table outlives no core: the listener holds it only weakly.
  std::weak_ptr<EventTable> weak = table;
  core.OnSessionEnded([weak](Session& s) {
    if (auto t = weak.lock()) t->ProcessEnded(s.processId);
  });
  core.AddCommand("event", [table](const Args& a) { return EventCommand(*table, a); });
}

bool ChangeNamedEvent(DeviceCore& core, const std::u16string& name, uint8_t action) {
  auto table = TableOf(core);
  return table && table->ChangeByName(name, action);
}

bool NamedEventInfo(DeviceCore& core, const std::u16string& name, NamedEventState* out) {
  auto table = TableOf(core);
  return table && out && table->Info(name, out);
}

}  // namespace device
