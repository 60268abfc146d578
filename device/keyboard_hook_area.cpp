// The programs' low-level keyboard hooks. Every key of the phone (pressed, or injected by a
// program) passes the hooks, newest first, before it acts on the phone or reaches a window:
// each hook's program gets the key as a hook call and answers with its procedure's result;
// nonzero swallows the key. A hook that has not answered within 500 ms of real time (the
// phone's clock may be moved meanwhile) lets the key pass (trace kind "hook"). Keys wait their turn in order, and the device goes on serving
// everything else meanwhile. A program's end removes its hooks.
#include <chrono>
#include <deque>
#include <vector>

#include "device/areas.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/window_server.h"

namespace device {
namespace {

constexpr int64_t kHookAnswerMs = 500;

int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Hook {
  uint32_t id;
  uint32_t process;
};

struct WaitingKey {
  uint32_t vk;
  bool down, injected;
  size_t nextHook;  // the hooks still to see it: index into the chain, counting down from the newest
};

class KeyboardHookArea {
 public:
  explicit KeyboardHookArea(DeviceCore& core) : core_(core), ws_(core.windows()) {
    ws_.SetKeyHook([this](uint32_t vk, bool down, bool injected) { return Take(vk, down, injected); },
                   [this] { return !keys_.empty(); });
  }
  ~KeyboardHookArea() { ws_.SetKeyHook(nullptr, nullptr); }

  wire::KeyboardHookAnswer OnKeyboardHook(Session& from, const wire::KeyboardHookRequest& r) {
    if (r.on) {
      uint32_t id = nextHook_++;
      hooks_.push_back({id, from.processId});
      Trace(from, "installed", id);
      return {true, id};
    }
    for (size_t i = 0; i < hooks_.size(); ++i) {
      if (hooks_[i].id != r.hookId || hooks_[i].process != from.processId) continue;
      Remove(i);
      Trace(from, "removed", r.hookId);
      return {true, r.hookId};
    }
    return {false, 0};
  }

  void OnHookResult(Session& from, const wire::KeyboardHookResultNotice& n) {
    if (!callId_ || n.callId != callId_ || from.processId != callProcess_ || keys_.empty()) return;
    callId_ = 0;
    if (n.result != 0) {
      JournalEntry e = Entry("swallowed", keys_.front());
      e.from = ws_.SenderName(&from);
      core_.journal().Add(e);
      keys_.pop_front();
    }
    Next();
  }

  void SessionEnded(Session& s) {
    for (size_t i = hooks_.size(); i-- > 0;)
      if (hooks_[i].process == s.processId) Remove(i);
    if (callId_ && callProcess_ == s.processId) callId_ = 0;
    Next();
  }

  // A hook call unanswered for too long: the key goes on to the next hook.
  void Turn() {
    if (!callId_ || RealMs() - callSentMs_ < kHookAnswerMs) return;
    callId_ = 0;
    if (!keys_.empty()) core_.journal().Add(Entry("no answer: the key passes", keys_.front()));
    Next();
  }

 private:
  bool Take(uint32_t vk, bool down, bool injected) {
    if (hooks_.empty() && keys_.empty()) return false;
    keys_.push_back({vk, down, injected, hooks_.size()});
    if (!callId_) Next();
    return true;
  }

  // Hands the front key to its next hook, or routes it when every hook let it pass.
  void Next() {
    while (!callId_ && !keys_.empty()) {
      WaitingKey& k = keys_.front();
      if (k.nextHook > hooks_.size()) k.nextHook = hooks_.size();
      if (k.nextHook == 0) {
        WaitingKey done = k;
        keys_.pop_front();
        ws_.RouteKey(done.vk, done.down);
        continue;
      }
      const Hook& h = hooks_[--k.nextHook];
      Session* owner = core_.SessionOf(h.process);
      if (!owner) continue;
      callId_ = nextCall_++;
      callProcess_ = h.process;
      callSentMs_ = RealMs();
      core_.SendEvent(*owner, wire::KeyboardHookCallEvent{callId_, h.id, k.vk, k.down, k.injected});
    }
  }

  // A hook leaves the chain; keys that had yet to pass it keep their place.
  void Remove(size_t index) {
    hooks_.erase(hooks_.begin() + static_cast<std::ptrdiff_t>(index));
    for (WaitingKey& k : keys_)
      if (k.nextHook > index) --k.nextHook;
  }

  JournalEntry Entry(const char* what, const WaitingKey& k) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "hook";
    e.from = "device";
    char t[64];
    std::snprintf(t, sizeof t, "%s vk=0x%02X %s", what, k.vk, k.down ? "down" : "up");
    e.text = t;
    return e;
  }

  void Trace(Session& from, const char* what, uint32_t id) {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "hook";
    e.from = ws_.SenderName(&from);
    e.text = std::string(what) + " " + std::to_string(id);
    core_.journal().Add(e);
  }

  DeviceCore& core_;
  WindowServer& ws_;
  std::vector<Hook> hooks_;  // oldest first
  std::deque<WaitingKey> keys_;
  uint32_t nextHook_ = 1, nextCall_ = 1;
  uint32_t callId_ = 0, callProcess_ = 0;
  int64_t callSentMs_ = 0;
};

}  // namespace

void InstallKeyboardHookArea(DeviceCore& core) {
  KeyboardHookArea& area = core.Keep<KeyboardHookArea>(core);
  core.Serve(area, &KeyboardHookArea::OnKeyboardHook);
  core.Serve(area, &KeyboardHookArea::OnHookResult);
  core.OnSessionEnded([&area](Session& s) { area.SessionEnded(s); });
  core.OnTurn([&area] { area.Turn(); });
}

}  // namespace device
