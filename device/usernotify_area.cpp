// The phone's user notifications: a persistent queue of timed notifications that any
// program adds, lists, reads and clears, kept in DIR/usernotify across boots.
//
// A notification of the time type whose application is "\\.\Notifications\NamedEvents\NAME"
// sets the named event NAME when the phone's local wall clock reaches its start time (on
// every turn of the device, so `time advance` fires the due ones at once); another
// application is started with the notification's arguments. A fired notification stays
// listed until it is cleared (trace kind "usernotify": "add H", "fire H", "clear H").
//
//   usernotify list                  every notification: handle, start, fired or queued, app
//   usernotify add APP TIME          one more (TIME a local time as `time set-local` takes it)
//   usernotify fire H                fires it now, whatever its time
//   usernotify clear H               removes it
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/areas.h"
#include "device/core.h"
#include "device/ctl_args.h"
#include "device/event_area.h"
#include "device/journal.h"
#include "device/local_time_text.h"
#include "device/process_table.h"
#include "device/registry_store.h"
#include "device/store_lines.h"

namespace device {
namespace {

constexpr uint32_t kTimeType = 2;
constexpr const char16_t* kNamedEventPrefix = u"\\\\.\\Notifications\\NamedEvents\\";
constexpr uint32_t kErrorInvalidParameter = 87;
constexpr size_t kMaxApplicationUnits = 260;

class UserNotifyArea {
 public:
  explicit UserNotifyArea(DeviceCore& core) : core_(core), file_(core.folder().root + "/usernotify") { Load(); }

  wire::UserNotifySetAnswer OnSet(Session&, const wire::UserNotifySetRequest& r) { return Add(r); }

  wire::UserNotifySetAnswer Add(const wire::UserNotifySetRequest& r) {
    if (r.type != kTimeType || r.application.empty() || r.application.size() >= kMaxApplicationUnits)
      return {0, kErrorInvalidParameter};
    wire::UserNotification n;
    n.handle = nextHandle_++;
    n.type = r.type;
    n.event = r.event;
    n.application = r.application;
    n.arguments = r.arguments;
    n.startMs = r.startMs;
    n.endMs = r.endMs;
    queue_.push_back(n);
    Changed("add", n);
    return {n.handle, 0};
  }

  wire::UserNotifyHandlesAnswer OnHandles(Session&, const wire::UserNotifyHandlesRequest&) {
    wire::UserNotifyHandlesAnswer a;
    for (const auto& n : queue_) a.handles.push_back(n.handle);
    return a;
  }

  wire::UserNotifyGetAnswer OnGet(Session&, const wire::UserNotifyGetRequest& r) {
    const wire::UserNotification* n = Find(r.handle);
    if (!n) return {};
    return {true, *n};
  }

  wire::UserNotifyClearAnswer OnClear(Session&, const wire::UserNotifyClearRequest& r) { return {Clear(r.handle)}; }

  // The due ones fire in the order they were queued.
  void Turn() {
    const int64_t now = core_.LocalWallMs();
    for (size_t i = 0; i < queue_.size(); ++i)
      if (!queue_[i].fired && queue_[i].startMs <= now) Fire(i);
  }

  CtlResult UserNotify(const Args& a) {
    if (a[1] == "list") return List();
    if (a[1] == "add") {
      int64_t start = 0;
      if (a.size() != 4 || !ParseIsoLocal(a[3], &start)) return CtlResult::Usage("TIME is a local time YYYY-MM-DDTHH:MM[:SS]");
      wire::UserNotifySetRequest r;
      r.type = kTimeType;
      r.application = base::Utf8ToUtf16(a[2]);
      r.startMs = start;
      wire::UserNotifySetAnswer answer = Add(r);
      if (!answer.handle) return CtlResult::Error("the application is empty or too long");
      return CtlResult::Ok("handle=" + std::to_string(answer.handle));
    }
    uint32_t handle = 0;
    if (a.size() != 3 || !ParseCount(a[2], &handle)) return CtlResult::Usage("H is a notification's handle");
    if (a[1] == "clear") return Clear(handle) ? CtlResult::Ok() : CtlResult::Error("no notification " + a[2]);
    for (size_t i = 0; i < queue_.size(); ++i)
      if (queue_[i].handle == handle) {
        Fire(i);
        return CtlResult::Ok();
      }
    return CtlResult::Error("no notification " + a[2]);
  }

 private:
  const wire::UserNotification* Find(uint32_t handle) const {
    for (const auto& n : queue_)
      if (n.handle == handle) return &n;
    return nullptr;
  }

  bool Clear(uint32_t handle) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
      if (it->handle == handle) {
        wire::UserNotification gone = *it;
        queue_.erase(it);
        Changed("clear", gone);
        return true;
      }
    return false;
  }

  void Fire(size_t index) {
    wire::UserNotification& n = queue_[index];
    n.fired = true;
    const std::u16string prefix = kNamedEventPrefix;
    if (n.application.compare(0, prefix.size(), prefix) == 0) {
      ChangeNamedEvent(core_, n.application.substr(prefix.size()), wire::EventAction::Set);
    } else {
      uint32_t error = 0, id = 0;
      core_.processes().Start(n.application, n.arguments, 1, nullptr, &error, &id);
    }
    Changed("fire", queue_[index]);
  }

  CtlResult List() const {
    std::string out;
    for (const auto& n : queue_)
      out += std::to_string(n.handle) + " " + IsoText(n.startMs) + (n.fired ? " fired " : " queued ") +
             base::Utf16ToUtf8(n.application) + (n.arguments.empty() ? "" : " " + base::Utf16ToUtf8(n.arguments)) +
             "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  void Changed(const char* what, const wire::UserNotification& n) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "usernotify";
    e.text = std::string(what) + " " + std::to_string(n.handle) + " " + base::Utf16ToUtf8(n.application);
    core_.journal().Add(e);
    Save();
  }

  // One line per notification: handle, type, event, start, end, fired, application, arguments.
  void Save() const {
    std::string text = "next\t" + std::to_string(nextHandle_) + "\n";
    for (const auto& n : queue_)
      text += std::to_string(n.handle) + "\t" + std::to_string(n.type) + "\t" + std::to_string(n.event) + "\t" +
              std::to_string(n.startMs) + "\t" + std::to_string(n.endMs) + "\t" + (n.fired ? "1" : "0") + "\t" +
              Escape(n.application) + "\t" + Escape(n.arguments) + "\n";
    ReplaceStoreFile(file_, text);
  }

  // A file that cannot be read leaves the queue empty; its lines of another form are skipped.
  void Load() {
    std::string text;
    int err = 0;
    if (!ReadWholeFile(file_, &text, &err)) return;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::vector<std::string> f = SplitTabs(text.substr(at, end - at));
      at = end + 1;
      uint64_t v[6] = {};
      if (f.size() == 2 && f[0] == "next" && ToU64(f[1], &v[0])) {
        nextHandle_ = static_cast<uint32_t>(v[0]);
        continue;
      }
      if (f.size() != 8) continue;
      bool ok = true;
      for (int i = 0; i < 6; ++i) ok = ok && ToU64(f[i], &v[i]);
      if (!ok) continue;
      wire::UserNotification n;
      n.handle = static_cast<uint32_t>(v[0]);
      n.type = static_cast<uint32_t>(v[1]);
      n.event = static_cast<uint32_t>(v[2]);
      n.startMs = static_cast<int64_t>(v[3]);
      n.endMs = static_cast<int64_t>(v[4]);
      n.fired = v[5] != 0;
      n.application = Unescape(f[6]);
      n.arguments = Unescape(f[7]);
      queue_.push_back(n);
      if (n.handle >= nextHandle_) nextHandle_ = n.handle + 1;
    }
  }

  DeviceCore& core_;
  std::string file_;
  std::vector<wire::UserNotification> queue_;
  uint32_t nextHandle_ = 1;
};

}  // namespace

void InstallUserNotifyArea(DeviceCore& core) {
  UserNotifyArea& area = core.Keep<UserNotifyArea>(core);
  core.Serve(area, &UserNotifyArea::OnSet);
  core.Serve(area, &UserNotifyArea::OnHandles);
  core.Serve(area, &UserNotifyArea::OnGet);
  core.Serve(area, &UserNotifyArea::OnClear);
  core.OnTurn([&area] { area.Turn(); });
  core.AddCommand({"usernotify",
                   {"list", "add APP TIME", "fire H", "clear H"},
                   "the user notifications: listed, one added at a local time, one fired now, one removed"},
                  area, &UserNotifyArea::UserNotify);
}

}  // namespace device
