// The registry's change notifications, as the shell's state-notification broker gives
// them: a program asks to be told of one value's changes and the device posts the
// program's message to its window each time the value changes, by any writer (the
// registering process, another program, `reg` or `set-state`).
//
// A notification fires when the value is created, deleted or its type or bytes change;
// writing the same bytes again does not fire. With a condition it fires only when a bit of
// the mask changes ((old XOR new) AND mask, a missing or non-DWORD value counting as 0).
// The message carries wParam = the new DWORD (0 for another type or a deleted value) and
// lParam = the registration's data. A batched notification waits: it goes `quiet` ms after
// the last change, at the latest `max` ms after the first, with the value of the last.
// A missing key or value can be watched; it fires when it comes.
//
// `fault add registry.notify PATTERN` makes a registration fail (E_FAIL) while the
// pattern matches its subject, "HKCU\key\value". A process's notifications end with it,
// and a notification whose window is gone ends at its next change.
#include <map>
#include <optional>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/fault_table.h"
#include "device/registry_store.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr int32_t kOk = 0;
constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);        // E_FAIL
constexpr int32_t kInvalidArg = static_cast<int32_t>(0x80070057u);  // E_INVALIDARG
constexpr int32_t kBadHandle = static_cast<int32_t>(0x80070006u);   // E_HANDLE

const char* const kNotifyFault = "registry.notify";

struct Notification {
  uint32_t process = 0;
  wire::RegistryRoot root{};
  std::u16string key;    // folded
  std::u16string value;  // folded
  uint32_t window = 0;
  uint32_t message = 0;
  int32_t data = 0;
  uint32_t mask = 0;  // 0: every change
  // Batching: 0 quiet time means every change goes at once.
  uint32_t quietMs = 0;
  uint32_t maxMs = 0;
  bool pending = false;
  uint32_t firstTick = 0;
  uint32_t lastTick = 0;
  uint32_t pendingWParam = 0;
};

// The DWORD a value holds for a notification: its four bytes, else 0.
uint32_t NumberOf(const std::optional<RegValue>& value) {
  uint32_t n = 0;
  if (value && value->type == wire::RegistryType::Dword && DwordOf(*value, &n)) return n;
  return 0;
}

// For a condition's mask: the value's first four bytes whatever its type (0 when shorter).
uint32_t BitsOf(const std::optional<RegValue>& value) {
  uint32_t n = 0;
  if (value && DwordOf(*value, &n)) return n;
  return 0;
}

std::u16string RootName(wire::RegistryRoot root) {
  return root == wire::RegistryRoot::LocalMachine ? u"HKLM" : u"HKCU";
}

std::u16string Trimmed(std::u16string path) {
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

class RegistryNotifyArea {
 public:
  RegistryNotifyArea(DeviceCore& core, FaultTable& faults) : core_(core), faults_(faults) {
    faults_.Offer(kNotifyFault);
    core_.registry().SetChangeHook([this](const RegChange& change) { Changed(change); });
  }
  ~RegistryNotifyArea() { core_.registry().SetChangeHook(nullptr); }

  wire::RegNotifyAnswer OnRegNotify(Session& from, const wire::RegNotifyRequest& r) {
    if (!core_.windows().Find(r.window)) return {kInvalidArg, 0};
    if (r.conditional && r.condition.comparison != 0) return {kInvalidArg, 0};
    std::u16string key = Trimmed(r.key.path);
    std::u16string subject = RootName(r.key.root);
    if (!key.empty()) subject += u"\\" + key;
    subject += u"\\" + r.name;
    if (faults_.Fails(kNotifyFault, subject)) return {kFail, 0};
    Notification n;
    n.process = from.processId;
    n.root = r.key.root;
    n.key = base::FoldLower(key);
    n.value = base::FoldLower(r.name);
    n.window = r.window;
    n.message = r.message;
    n.data = r.data;
    n.mask = r.conditional ? r.condition.mask : 0;
    uint32_t handle = nextHandle_;
    nextHandle_ += 4;
    notifications_[handle] = std::move(n);
    return {kOk, handle};
  }

  wire::RegNotifyBatchAnswer OnRegNotifyBatch(Session& from, const wire::RegNotifyBatchRequest& r) {
    Notification* n = Owned(from, r.handle);
    if (!n) return {kBadHandle};
    n->quietMs = r.quietMs;
    n->maxMs = r.maxMs;
    return {kOk};
  }

  wire::RegNotifyCloseAnswer OnRegNotifyClose(Session& from, const wire::RegNotifyCloseRequest& r) {
    if (!Owned(from, r.handle)) return {kBadHandle};
    notifications_.erase(r.handle);
    return {kOk};
  }

  void SessionEnded(Session& s) {
    std::erase_if(notifications_, [&s](const auto& entry) { return entry.second.process == s.processId; });
  }

  // Batched notifications whose time has come.
  void Turn() {
    uint32_t now = core_.Tick();
    std::vector<uint32_t> due;
    for (auto& [handle, n] : notifications_) {
      if (!n.pending) continue;
      if (now - n.lastTick >= n.quietMs || (n.maxMs && now - n.firstTick >= n.maxMs)) due.push_back(handle);
    }
    for (uint32_t handle : due) {
      auto it = notifications_.find(handle);
      if (it == notifications_.end()) continue;
      it->second.pending = false;
      Deliver(handle, it->second.pendingWParam);
    }
  }

 private:
  Notification* Owned(Session& from, uint32_t handle) {
    auto it = notifications_.find(handle);
    if (it == notifications_.end() || it->second.process != from.processId) return nullptr;
    return &it->second;
  }

  void Changed(const RegChange& change) {
    if (change.kind != RegChangeKind::ValueSet && change.kind != RegChangeKind::ValueDeleted) return;
    std::u16string key = base::FoldLower(change.keyPath);
    std::u16string value = base::FoldLower(change.valueName);
    uint32_t wParam = NumberOf(change.after);
    uint32_t changedBits = BitsOf(change.before) ^ BitsOf(change.after);
    uint32_t now = core_.Tick();
    std::vector<uint32_t> dueNow;
    for (auto& [handle, n] : notifications_) {
      if (n.root != change.root || n.key != key || n.value != value) continue;
      if (n.mask && !(changedBits & n.mask)) continue;
      if (n.quietMs || n.maxMs) {
        if (!n.pending) n.firstTick = now;
        n.pending = true;
        n.lastTick = now;
        n.pendingWParam = wParam;
        continue;
      }
      dueNow.push_back(handle);
    }
    for (uint32_t handle : dueNow) Deliver(handle, wParam);
  }

  void Deliver(uint32_t handle, uint32_t wParam) {
    auto it = notifications_.find(handle);
    if (it == notifications_.end()) return;
    const Notification& n = it->second;
    uint32_t error = 0;
    if (!core_.windows().Post(nullptr, n.window, n.message, wParam, n.data, &error)) notifications_.erase(it);
  }

  DeviceCore& core_;
  FaultTable& faults_;
  std::map<uint32_t, Notification> notifications_;
  uint32_t nextHandle_ = 0x5000;
};

}  // namespace

void InstallRegistryNotifyArea(DeviceCore& core) {
  RegistryNotifyArea& area = core.Keep<RegistryNotifyArea>(core, DeviceFaults(core));
  core.Serve(area, &RegistryNotifyArea::OnRegNotify);
  core.Serve(area, &RegistryNotifyArea::OnRegNotifyBatch);
  core.Serve(area, &RegistryNotifyArea::OnRegNotifyClose);
  core.OnSessionEnded([&area](Session& s) { area.SessionEnded(s); });
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
