// Window procedures of the phone's stand-ins replaced by a program: the desktop, the home
// window, the notification bubble, the phone's dialogs. While a program holds a stand-in's
// procedure, each message for that window goes first to the program as an intercept call
// (run there on its foreign-window thread, as such procedures ran on another program's
// thread on the phone); the stand-in handles the message itself only when the program's
// procedure passed it on, or when no answer came within 1000 ms of real time (trace kind
// "intercept"; the phone's clock moved on by `time advance` gives the program no less time).
// Messages for one window are handed over one at a time, in their order, and the device goes
// on serving everything else meanwhile. Giving back the procedure, or the program's end,
// ends the interception.
#include <chrono>
#include <deque>
#include <map>

#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr int64_t kAnswerWithinMs = 1000;

// The host's monotonic time: how long a program has had to answer, whatever the phone's clock does.
int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct HeldMessage {
  std::string sender;
  bool isSend;
  uint32_t msg, wParam;
  int32_t lParam;
};

struct Interception {
  uint32_t process = 0;
  uint32_t token = 0;
  std::deque<HeldMessage> waiting;  // the front one is with the program while `callId` is set
  uint32_t callId = 0;
  int64_t sentMs = 0;  // real time
};

class WindowInterceptionArea {
 public:
  explicit WindowInterceptionArea(DeviceCore& core) : core_(core), ws_(core.windows()) {
    ws_.SetStandInInterceptor([this](Session* sender, uint32_t hwnd, bool isSend, uint32_t msg, uint32_t wParam,
                                     int32_t lParam) { return Take(sender, hwnd, isSend, msg, wParam, lParam); });
  }
  ~WindowInterceptionArea() { ws_.SetStandInInterceptor(nullptr); }

  wire::InterceptWindowAnswer OnInterceptWindow(Session& from, const wire::InterceptWindowRequest& r) {
    const Window* w = ws_.Find(r.hwnd);
    if (!w || !w->stub) return {false, 0};
    auto it = held_.find(r.hwnd);
    if (it != held_.end() && it->second.process != from.processId) return {false, 0};
    uint32_t previous = it == held_.end() ? 0 : it->second.token;
    if (r.token == 0) {
      if (it != held_.end()) Release(r.hwnd);
      Trace(from, r.hwnd, "given back");
      return {true, previous};
    }
    if (it == held_.end()) it = held_.emplace(r.hwnd, Interception{from.processId, r.token}).first;
    it->second.token = r.token;
    Trace(from, r.hwnd, "held");
    return {true, previous};
  }

  void OnInterceptResult(Session& from, const wire::InterceptResultNotice& n) {
    for (auto& [hwnd, held] : held_) {
      if (held.process != from.processId || held.callId != n.callId || held.waiting.empty()) continue;
      uint32_t h = hwnd;  // the entry may go while the stand-in handles its message
      HeldMessage m = held.waiting.front();
      held.waiting.pop_front();
      held.callId = 0;
      if (n.passOn) ws_.DeliverToStandIn(m.sender, h, m.isSend, m.msg, m.wParam, m.lParam);
      Next(h);
      return;
    }
  }

  void SessionEnded(Session& s) {
    std::vector<uint32_t> gone;
    for (auto& [hwnd, held] : held_)
      if (held.process == s.processId) gone.push_back(hwnd);
    for (uint32_t hwnd : gone) Release(hwnd);
  }

  // An intercept call unanswered for too long: the stand-in handles its message.
  void Turn() {
    const int64_t now = RealMs();
    std::vector<uint32_t> late;
    for (auto& [hwnd, held] : held_)
      if (held.callId && now - held.sentMs >= kAnswerWithinMs) late.push_back(hwnd);
    for (uint32_t hwnd : late) {
      auto it = held_.find(hwnd);
      if (it == held_.end() || it->second.waiting.empty()) continue;
      HeldMessage m = it->second.waiting.front();
      it->second.waiting.pop_front();
      it->second.callId = 0;
      JournalEntry e;
      e.tick = core_.Tick();
      e.kind = "intercept";
      e.from = "device";
      e.to = ws_.Describe(hwnd);
      e.text = "no answer: the stand-in handles it";
      e.message = m.msg;
      e.wParam = m.wParam;
      e.lParam = m.lParam;
      e.hasMessage = true;
      core_.journal().Add(e);
      ws_.DeliverToStandIn(m.sender, hwnd, m.isSend, m.msg, m.wParam, m.lParam);
      Next(hwnd);
    }
  }

 private:
  bool Take(Session* sender, uint32_t hwnd, bool isSend, uint32_t msg, uint32_t wParam, int32_t lParam) {
    auto it = held_.find(hwnd);
    if (it == held_.end()) return false;
    it->second.waiting.push_back({ws_.SenderName(sender), isSend, msg, wParam, lParam});
    if (!it->second.callId) Next(hwnd);
    return true;
  }

  // Hands the next waiting message to the interceptor.
  void Next(uint32_t hwnd) {
    auto it = held_.find(hwnd);
    if (it == held_.end() || it->second.callId || it->second.waiting.empty()) return;
    Interception& held = it->second;
    Session* owner = core_.SessionOf(held.process);
    if (!owner) {
      Release(hwnd);
      return;
    }
    held.callId = nextCall_++;
    held.sentMs = RealMs();
    const HeldMessage& m = held.waiting.front();
    core_.SendEvent(*owner, wire::InterceptCallEvent{held.callId, held.token, {hwnd, m.msg, m.wParam, m.lParam}});
  }

  // Ends an interception; what still waits goes to the stand-in.
  void Release(uint32_t hwnd) {
    auto it = held_.find(hwnd);
    if (it == held_.end()) return;
    std::deque<HeldMessage> waiting = std::move(it->second.waiting);
    held_.erase(it);
    for (const HeldMessage& m : waiting) ws_.DeliverToStandIn(m.sender, hwnd, m.isSend, m.msg, m.wParam, m.lParam);
  }

  void Trace(Session& from, uint32_t hwnd, const char* what) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "intercept";
    e.from = ws_.SenderName(&from);
    e.to = ws_.Describe(hwnd);
    e.text = what;
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  WindowServer& ws_;
  std::map<uint32_t, Interception> held_;
  uint32_t nextCall_ = 1;
};

}  // namespace

void InstallWindowInterceptionArea(DeviceCore& core) {
  WindowInterceptionArea& area = core.Keep<WindowInterceptionArea>(core);
  core.Serve(area, &WindowInterceptionArea::OnInterceptWindow);
  core.Serve(area, &WindowInterceptionArea::OnInterceptResult);
  core.OnSessionEnded([&area](Session& s) { area.SessionEnded(s); });
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
