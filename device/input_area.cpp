// Touch and the phone's keys: the programs' key requests (key capture, injected keys, the
// input method's key) and the touch and key control commands, over the window server.
#include <algorithm>
#include <memory>

#include "base/utf.h"
#include "device/areas.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/key_names.h"
#include "device/power_area.h"
#include "device/screen_memory.h"
#include "device/window_server.h"

namespace device {
namespace {

using wire::WindowMessage;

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
    return {r.vk > 0 && r.vk < 256 && ws_.Key(r.vk, r.down, true)};
  }

  wire::ImeKeyAnswer OnImeKey(Session&, const wire::ImeKeyRequest&) { return {ws_.imeKey()}; }

  // ---- control commands ----

  CtlResult Press(const Args& a) { return Touch(a, WindowMessage::LeftButtonDown); }
  CtlResult Move(const Args& a) { return Touch(a, WindowMessage::MouseMove); }
  CtlResult Release(const Args& a) { return Touch(a, WindowMessage::LeftButtonUp); }

  CtlResult Tap(const Args& a) {
    int32_t x, y;
    CtlResult refused;
    if (!Point(a[1], a[2], &x, &y, &refused)) return refused;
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
    if (!Point(a[1], a[2], &d.x1, &d.y1, immediate) || !Point(a[3], a[4], &d.x2, &d.y2, immediate)) return nullptr;
    for (size_t i = 5; i < a.size(); ++i) {
      uint32_t v;
      if ((a[i] == "--ms" || a[i] == "--steps") && i + 1 < a.size() && ParseCount(a[i + 1], &v)) {
        (a[i] == "--ms" ? d.ms : d.steps) = v;
        ++i;
      } else if (ParseCount(a[i], &v)) {
        d.ms = v;
      } else {
        *immediate = CtlResult::Usage("bad argument " + a[i] + " (times and steps are 0 or more)");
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
  // answers NAME. key power --long: the power key held down long. The command answers once
  // the keyboard hooks have let the key through or swallowed it.
  CtlPoll KeyCommand(const Args& a, CtlResult* immediate) {
    *immediate = PressKey(a);
    if (!immediate->ok || !ws_.KeysPending()) return nullptr;
    CtlResult pressed = *immediate;
    return [this, pressed](CtlResult* out) {
      if (ws_.KeysPending()) return false;
      *out = pressed;
      return true;
    };
  }

 private:
  CtlResult PressKey(const Args& a) {
    uint32_t vk;
    if (!KeyCode(a[1], &vk)) return CtlResult::Error("unknown key '" + a[1] + "'; the keys: " + KeyNameList());
    if (a.size() == 3 && a[2] == "--long") {
      if (vk != static_cast<uint32_t>(wire::SystemKey::Power)) return CtlResult::Usage("only the power key is held long");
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
      if ((m != "down" && m != "up") || !mode.empty()) return CtlResult::Usage("bad argument " + a[i]);
      mode = m;
    }
    auto press = [this, ime, vk](bool down) { return ime ? ws_.ImeKey(vk, down) : ws_.Key(vk, down); };
    if (mode != "up" && !press(true)) return CtlResult::Error("no foreground window");
    if (mode != "down") press(false);
    return CtlResult::Ok();
  }

  CtlResult Touch(const Args& a, WindowMessage msg) {
    int32_t x, y;
    CtlResult refused;
    if (!Point(a[1], a[2], &x, &y, &refused)) return refused;
    return ws_.Touch(msg, x, y) ? CtlResult::Ok() : CtlResult::Error("no foreground window");
  }

  // A point of the screen as it stands turned; a finger cannot touch outside it.
  bool Point(const std::string& xText, const std::string& yText, int32_t* x, int32_t* y, CtlResult* refused) {
    if (!ParseI32(xText, x) || !ParseI32(yText, y)) {
      *refused = CtlResult::Usage("X and Y are numbers");
      return false;
    }
    int width = core_.screen().width(), height = core_.screen().height();
    if (*x < 0 || *y < 0 || *x >= width || *y >= height) {
      *refused = CtlResult::Error("(" + xText + ", " + yText + ") is outside the screen (0..." +
                                  std::to_string(width - 1) + ", 0..." + std::to_string(height - 1) + ")");
      return false;
    }
    return true;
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
  core.AddCommand({"tap", {"X Y"}, "a finger's tap at (X, Y) of the screen as it stands turned"}, area,
                  &InputArea::Tap);
  core.AddCommand({"press", {"X Y"}, "the finger goes down at (X, Y)"}, area, &InputArea::Press);
  core.AddCommand({"move", {"X Y"}, "the finger moves to (X, Y)"}, area, &InputArea::Move);
  core.AddCommand({"release", {"X Y"}, "the finger is lifted at (X, Y)"}, area, &InputArea::Release);
  core.AddDeferredCommand({"drag",
                           {"X1 Y1 X2 Y2 [MS] [--ms MS] [--steps N]"},
                           "the finger down, moved once per 20 ms (or in N even moves) over MS, lifted"},
                          area, &InputArea::DragCommand);
  core.AddDeferredCommand({"key",
                   {"NAME [down|up] [--ime]", "power --long"},
                   "a phone key pressed and released, or only one of the two (an unknown NAME gets the list of names); "
                   "the power key held long"},
                  area, &InputArea::KeyCommand);
}

}  // namespace device
