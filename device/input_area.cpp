// Touch and the phone's keys: the programs' key requests (key capture, injected keys, the
// input method's key) and the touch and key control commands, over the window server.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "base/utf.h"
#include "device/areas.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/power_area.h"
#include "device/window_server.h"

namespace device {
namespace {

using wire::WindowMessage;

// The phone's key names for `ctl key`.
bool KeyCode(const std::string& name, uint32_t* vk) {
  static const struct {
    const char* name;
    uint32_t vk;
  } kKeys[] = {
      {"left", 0x25},     {"up", 0x26},          {"right", 0x27},      {"down", 0x28},     {"action", 0x0D},
      {"enter", 0x0D},    {"return", 0x0D},      {"talk", 0x72},       {"end", 0x73},      {"volume-up", 0x75},
      {"volumeup", 0x75}, {"volume-down", 0x76}, {"volumedown", 0x76}, {"power", 0xDF},    {"star", 0x77},
      {"hash", 0x78},     {"home", 0x5B},        {"back", 0x1B},       {"softkey1", 0x70}, {"softkey2", 0x71},
      {"ime", 0xE5},      {"space", 0x20},       {"backspace", 0x08},  {"pound", 0x78},    {"cancel", 0x03},
      {"clear", 0x0C},    {"pageup", 0x21},      {"prior", 0x21},      {"pagedown", 0x22}, {"next", 0x22},
      {"lwin", 0x5B},     {"numpad0", 0x60},     {"numpad1", 0x61},    {"numpad2", 0x62},  {"numpad3", 0x63},
      {"numpad4", 0x64},  {"numpad5", 0x65},     {"numpad6", 0x66},    {"numpad7", 0x67},  {"numpad8", 0x68},
      {"numpad9", 0x69},
  };
  std::string n = name;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& k : kKeys)
    if (n == k.name) {
      *vk = k.vk;
      return true;
    }
  if (n.size() >= 2 && n[0] == 'f' && std::isdigit(static_cast<unsigned char>(n[1]))) {
    int f = std::atoi(n.c_str() + 1);
    if (f >= 1 && f <= 24) {
      *vk = 0x6F + static_cast<uint32_t>(f);
      return true;
    }
  }
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) {
    *vk = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(n[0])));
    return true;
  }
  uint32_t v;
  if (ParseU32(name, &v) && v > 0 && v < 256) {
    *vk = v;
    return true;
  }
  return false;
}

// A finger's drag across the screen: where it goes and how far it has come.
struct Drag {
  int32_t x1, y1, x2, y2;
  uint32_t ms, steps;
  uint32_t start;
  uint32_t done = 0;  // moves made
};

class InputArea {
 public:
  explicit InputArea(DeviceCore& core) : core_(core), ws_(core.windows()) {}

  // ---- requests ----

  wire::KeyCaptureAnswer OnKeyCapture(Session& from, const wire::KeyCaptureRequest& r) {
    ws_.SetKeyCapture(from.processId, r.on);
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "key-capture";
    e.from = base::Utf16ToUtf8(from.image);
    e.text = r.on ? "on" : "off";
    core_.journal().Add(e);
    return {true};
  }

  // A program presses a key (keybd_event): as if pressed on the phone.
  wire::KeyInjectAnswer OnKeyInject(Session&, const wire::KeyInjectRequest& r) {
    return {r.vk > 0 && r.vk < 256 && ws_.Key(r.vk, r.down)};
  }

  wire::ImeKeyAnswer OnImeKey(Session&, const wire::ImeKeyRequest&) { return {ws_.imeKey()}; }

  // ---- control commands ----

  CtlResult Press(const Args& a) { return Touch(a, WindowMessage::LeftButtonDown); }
  CtlResult Move(const Args& a) { return Touch(a, WindowMessage::MouseMove); }
  CtlResult Release(const Args& a) { return Touch(a, WindowMessage::LeftButtonUp); }

  CtlResult Tap(const Args& a) {
    int32_t x, y;
    if (a.size() != 3 || !ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Error("usage: tap X Y");
    if (!ws_.Touch(WindowMessage::LeftButtonDown, x, y)) return CtlResult::Error("no foreground window");
    ws_.Touch(WindowMessage::LeftButtonUp, x, y);
    return CtlResult::Ok();
  }

  // drag X1 Y1 X2 Y2 [MS] [--steps N]: the finger goes down at (X1, Y1), moves at the device's
  // touch rate (one move per 20 ms, or N moves evenly over MS) to (X2, Y2) and is lifted
  // there; the command answers after the release.
  CtlPoll DragCommand(const Args& a, CtlResult* immediate) {
    Drag d{};
    d.ms = 300;
    if (a.size() < 5 || !ParseI32(a[1], &d.x1) || !ParseI32(a[2], &d.y1) || !ParseI32(a[3], &d.x2) ||
        !ParseI32(a[4], &d.y2)) {
      *immediate = CtlResult::Error("usage: drag X1 Y1 X2 Y2 [MS] [--ms T] [--steps N]");
      return nullptr;
    }
    for (size_t i = 5; i < a.size(); ++i) {
      uint32_t v;
      if ((a[i] == "--ms" || a[i] == "--steps") && i + 1 < a.size() && ParseU32(a[i + 1], &v)) {
        (a[i] == "--ms" ? d.ms : d.steps) = v;
        ++i;
      } else if (ParseU32(a[i], &v)) {
        d.ms = v;
      } else {
        *immediate = CtlResult::Error("bad argument " + a[i]);
        return nullptr;
      }
    }
    if (d.steps == 0) d.steps = std::max<uint32_t>(1, d.ms / 20);
    if (!ws_.Touch(WindowMessage::LeftButtonDown, d.x1, d.y1)) {
      *immediate = CtlResult::Error("no foreground window");
      return nullptr;
    }
    d.start = core_.Tick();
    auto drag = std::make_shared<Drag>(d);
    return [this, drag](CtlResult* out) { return DragOn(*drag, out); };
  }

  // key NAME [down|up] [--ime]: the key pressed and released (or only one of them); with
  // --ime the input method takes it: the window gets VK_PROCESSKEY and ImmGetVirtualKey
  // answers NAME. key power --long: the power key held down long.
  CtlResult KeyCommand(const Args& a) {
    const char* usage = "usage: key NAME [down|up] [--ime] | key power --long";
    uint32_t vk;
    if (a.size() < 2 || !KeyCode(a[1], &vk)) return CtlResult::Error(usage);
    if (a.size() == 3 && a[2] == "--long") {
      if (vk != static_cast<uint32_t>(wire::SystemKey::Power)) return CtlResult::Error(usage);
      LongPressPowerKey(core_);
      return CtlResult::Ok();
    }
    std::string mode;
    bool ime = false;
    for (size_t i = 2; i < a.size(); ++i) {
      std::string m = a[i];
      if (m == "--ime") {
        ime = true;
        continue;
      }
      if (m == "--down") m = "down";
      if (m == "--up") m = "up";
      if ((m != "down" && m != "up") || !mode.empty()) return CtlResult::Error(usage);
      mode = m;
    }
    auto press = [this, ime, vk](bool down) { return ime ? ws_.ImeKey(vk, down) : ws_.Key(vk, down); };
    if (mode != "up" && !press(true)) return CtlResult::Error("no foreground window");
    if (mode != "down") press(false);
    return CtlResult::Ok();
  }

 private:
  CtlResult Touch(const Args& a, WindowMessage msg) {
    int32_t x, y;
    if (a.size() != 3 || !ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Error("usage: " + a[0] + " X Y");
    return ws_.Touch(msg, x, y) ? CtlResult::Ok() : CtlResult::Error("no foreground window");
  }

  // One move per turn at most: when the device fell behind, the finger goes straight to where
  // it is due now instead of sending the missed moves in a burst, so that the moves' distances
  // over their times stay the finger's speed.
  bool DragOn(Drag& d, CtlResult* out) {
    uint32_t elapsed = core_.Tick() - d.start;
    if (d.done < d.steps) {
      uint32_t due = static_cast<uint32_t>(uint64_t{d.ms} * (d.done + 1) / d.steps);
      if (elapsed < due) return false;
      uint32_t reached =
          d.ms ? static_cast<uint32_t>(std::min<uint64_t>(d.steps, uint64_t{elapsed} * d.steps / d.ms)) : d.steps;
      d.done = std::max(d.done + 1, reached);
      int32_t x = d.x1 + static_cast<int32_t>((int64_t{d.x2} - d.x1) * d.done / d.steps);
      int32_t y = d.y1 + static_cast<int32_t>((int64_t{d.y2} - d.y1) * d.done / d.steps);
      ws_.Touch(WindowMessage::MouseMove, x, y);
      if (d.done < d.steps) return false;
    }
    ws_.Touch(WindowMessage::LeftButtonUp, d.x2, d.y2);
    *out = CtlResult::Ok();
    return true;
  }

  DeviceCore& core_;
  WindowServer& ws_;
};

}  // namespace

void InstallInputArea(DeviceCore& core) {
  InputArea& area = core.Keep<InputArea>(core);
  core.Serve(area, &InputArea::OnKeyCapture);
  core.Serve(area, &InputArea::OnKeyInject);
  core.Serve(area, &InputArea::OnImeKey);
  core.AddCommand("press", area, &InputArea::Press);
  core.AddCommand("move", area, &InputArea::Move);
  core.AddCommand("release", area, &InputArea::Release);
  core.AddCommand("tap", area, &InputArea::Tap);
  core.AddDeferredCommand("drag", area, &InputArea::DragCommand);
  core.AddCommand("key", area, &InputArea::KeyCommand);
}

}  // namespace device
