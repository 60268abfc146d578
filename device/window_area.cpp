// Window requests of the programs and the window, message, input and message-box
// control commands.
#include <algorithm>
#include <cstdlib>

#include "device/areas.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/profile.h"
#include "device/window_server.h"
#include "base/utf.h"

namespace device {
namespace {

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// The phone's key names for `ctl key`.
bool KeyCode(const std::string& name, uint32_t* vk) {
  static const struct {
    const char* name;
    uint32_t vk;
  } kKeys[] = {
      {"left", 0x25},       {"up", 0x26},          {"right", 0x27},   {"down", 0x28},   {"action", 0x0D},
      {"enter", 0x0D},      {"return", 0x0D},      {"talk", 0x72},    {"end", 0x73},    {"volume-up", 0x75},
      {"volumeup", 0x75},   {"volume-down", 0x76}, {"volumedown", 0x76}, {"power", 0xDF}, {"star", 0x77},
      {"hash", 0x78},       {"home", 0x5B},        {"back", 0x1B},    {"softkey1", 0x70}, {"softkey2", 0x71},
      {"ime", 0xE5},        {"space", 0x20},       {"backspace", 0x08},
      {"pound", 0x78},      {"cancel", 0x03},      {"clear", 0x0C},   {"pageup", 0x21}, {"prior", 0x21},
      {"pagedown", 0x22},   {"next", 0x22},        {"lwin", 0x5B},    {"numpad0", 0x60}, {"numpad1", 0x61},
      {"numpad2", 0x62},    {"numpad3", 0x63},     {"numpad4", 0x64}, {"numpad5", 0x65}, {"numpad6", 0x66},
      {"numpad7", 0x67},    {"numpad8", 0x68},     {"numpad9", 0x69},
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

int32_t ButtonCode(const std::string& name) {
  static const struct {
    const char* name;
    int32_t id;
  } kButtons[] = {{"ok", 1}, {"cancel", 2}, {"abort", 3}, {"retry", 4}, {"ignore", 5}, {"yes", 6}, {"no", 7}};
  for (const auto& b : kButtons)
    if (name == b.name) return b.id;
  uint32_t v;
  return ParseU32(name, &v) ? static_cast<int32_t>(v) : 0;
}

}  // namespace

void InstallWindowArea(DeviceCore& core) {
  WindowServer& ws = core.windows();

  core.OnRequest(wire::Op::CreateWindow, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    std::u16string cls = in.str16(), title = in.str16();
    uint32_t style = in.u32(), exStyle = in.u32();
    int32_t x = in.i32(), y = in.i32(), w = in.i32(), h = in.i32();
    uint32_t parent = in.u32(), thread = in.u32();
    if (in.failed()) return;
    uint32_t hwnd = ws.Create(s.processId, thread, cls, title, style, exStyle, x, y, w, h, parent);
    wire::WireWriter r;
    r.u32(hwnd);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::DestroyWindow, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t hwnd = in.u32();
    Window* w = ws.Find(hwnd);
    bool ok = w && w->process == s.processId && ws.Destroy(hwnd);
    wire::WireWriter r;
    r.u8(ok ? 1 : 0);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::FindWindow, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    bool hasClass = in.u8() != 0;
    std::u16string cls = in.str16();
    bool hasTitle = in.u8() != 0;
    std::u16string title = in.str16();
    wire::WireWriter r;
    r.u32(ws.FindByName(hasClass ? &cls : nullptr, hasTitle ? &title : nullptr));
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::GetWindowInfo, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    Window* w = ws.Find(in.u32());
    wire::WireWriter r;
    if (!w) {
      r.u8(0).str16(u"").str16(u"").u32(0).u32(0).u32(0).u32(0).i32(0).i32(0).i32(0).i32(0).u8(0).u8(0);
    } else {
      r.u8(1).str16(w->className).str16(w->title).u32(w->process).u32(w->thread).u32(w->style).u32(w->exStyle);
      r.i32(w->left).i32(w->top).i32(w->right).i32(w->bottom).u8(w->visible ? 1 : 0).u8(w->enabled ? 1 : 0);
    }
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::ShowWindow, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t hwnd = in.u32();
    int32_t cmd = in.i32();
    bool was = false;
    ws.Show(hwnd, cmd, &was);
    wire::WireWriter r;
    r.u8(was ? 1 : 0);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::SetForeground, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    wire::WireWriter r;
    r.u8(ws.SetForeground(in.u32()) ? 1 : 0);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::GetForeground, [&core, &ws](Session& s, uint32_t seq, wire::WireReader&) {
    wire::WireWriter r;
    r.u32(ws.foreground());
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::SetFocus, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    wire::WireWriter r;
    r.u32(ws.SetFocus(in.u32()));
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::GetFocus, [&core, &ws](Session& s, uint32_t seq, wire::WireReader&) {
    wire::WireWriter r;
    r.u32(ws.focus());
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::EnableWindow, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    Window* w = ws.Find(in.u32());
    bool enable = in.u8() != 0;
    wire::WireWriter r;
    r.u8(w && !w->enabled ? 1 : 0);
    if (w) {
      w->enabled = enable;
      if (enable) w->style &= ~0x08000000u;
      else w->style |= 0x08000000u;
    }
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::SetWindowPos, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t hwnd = in.u32(), after = in.u32();
    int32_t x = in.i32(), y = in.i32(), cx = in.i32(), cy = in.i32();
    uint32_t flags = in.u32();
    wire::WireWriter r;
    r.u8(ws.SetPos(hwnd, after, x, y, cx, cy, flags) ? 1 : 0);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::SetWindowLong, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    Window* w = ws.Find(in.u32());
    int32_t index = in.i32(), value = in.i32();
    int32_t previous = 0;
    if (w && index == -20) {  // GWL_EXSTYLE: WS_EX_TOPMOST is a band; other bits are kept
      previous = static_cast<int32_t>(w->exStyle);
      w->exStyle = static_cast<uint32_t>(value);
    } else if (w && index == -16) {  // GWL_STYLE
      previous = static_cast<int32_t>(w->style);
      w->style = static_cast<uint32_t>(value);
    }
    wire::WireWriter r;
    r.i32(previous);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::SetWindowText, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    Window* w = ws.Find(in.u32());
    std::u16string text = in.str16();
    if (w) w->title = text;
    wire::WireWriter r;
    r.u8(w ? 1 : 0);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::EnumWindows, [&core, &ws](Session& s, uint32_t seq, wire::WireReader&) {
    std::vector<uint32_t> z = ws.ZOrder();
    wire::WireWriter r;
    r.u32(static_cast<uint32_t>(z.size()));
    for (uint32_t h : z) r.u32(h);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::Post, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t hwnd = in.u32(), msg = in.u32(), wParam = in.u32();
    int32_t lParam = in.i32();
    if (in.failed()) return;
    uint32_t error = 0;
    bool ok = ws.Post(&s, hwnd, msg, wParam, lParam, &error);
    wire::WireWriter r;
    r.u8(ok ? 1 : 0).u32(error);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::Send, [&ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t hwnd = in.u32(), msg = in.u32(), wParam = in.u32();
    int32_t lParam = in.i32();
    if (in.failed()) return;
    ws.Send(s, seq, hwnd, msg, wParam, lParam);
  });
  core.OnRequest(wire::Op::SendResult, [&ws](Session& s, uint32_t, wire::WireReader& in) {
    uint32_t id = in.u32();
    int32_t result = in.i32();
    if (!in.failed()) ws.SendResult(s, id, result);
  });
  core.OnRequest(wire::Op::KeyCapture, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    bool on = in.u8() != 0;
    ws.SetKeyCapture(s.processId, on);
    JournalEntry e;
    e.tick = core.Tick();
    e.kind = "key-capture";
    e.from = base::Utf16ToUtf8(s.image);
    e.text = on ? "on" : "off";
    core.journal().Add(e);
    wire::WireWriter r;
    r.u8(1);
    core.Reply(s, seq, r);
  });
  core.OnRequest(wire::Op::MessageBox, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t owner = in.u32();
    std::u16string text = in.str16(), caption = in.str16();
    uint32_t flags = in.u32();
    if (in.failed()) return;
    MessageBoxRecord& box = ws.OpenMessageBox(s, owner, text, caption, flags);
    uint32_t id = box.id, hwnd = box.hwnd;
    wire::WireWriter r;
    r.u32(hwnd).u32(id);
    core.Reply(s, seq, r);
    if (core.profile().messageBoxPolicy == "auto") ws.AnswerMessageBox(id, WindowServer::DefaultButton(flags));
    else ws.MessageBoxWaiting(box);
  });

  // ---- control commands ----
  core.AddCommand("windows", [&ws](const Args&) {
    std::string out;
    for (uint32_t h : ws.ZOrder()) {
      const Window* w = ws.Find(h);
      out += Hex(h) + " class=" + base::Utf16ToUtf8(w->className) + " title=\"" +
             base::Utf16ToUtf8(w->title) + "\" process=" + (w->stub ? std::string("device") : Hex(w->process)) +
             (w->visible ? " visible" : " hidden") + (h == ws.foreground() ? " foreground" : "") + "\n";
    }
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  });
  core.AddCommand("stub-window", [&ws](const Args& a) {
    if (a.size() < 2) return CtlResult::Error("usage: stub-window CLASS [TITLE] [--topmost] [--exstyle X]");
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    std::u16string title = cls;
    uint32_t ex = 0;
    for (size_t i = 2; i < a.size(); ++i) {
      if (a[i] == "--topmost") ex |= 0x8;
      else if (a[i] == "--exstyle" && i + 1 < a.size()) {
        uint32_t v;
        if (!ParseU32(a[++i], &v)) return CtlResult::Error("bad --exstyle");
        ex |= v;
      } else title = base::Utf8ToUtf16(a[i]);
    }
    return CtlResult::Ok(Hex(ws.CreateStub(cls, title, ex, true)));
  });
  core.AddCommand("received", [&ws](const Args& a) {
    if (a.size() < 2) return CtlResult::Error("usage: received CLASS");
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    uint32_t h = ws.FindByName(&cls, nullptr);
    Window* w = ws.Find(h);
    if (!w || !w->stub) return CtlResult::Error("no stub window of class " + a[1]);
    std::string out;
    for (const auto& line : w->received) out += line + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  });
  auto postOrSend = [&ws](const Args& a, bool send) {
    if (a.size() != 5) return CtlResult::Error(std::string("usage: ") + (send ? "send" : "post") + " CLASS MSG WPARAM LPARAM");
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    uint32_t h = ws.FindByName(&cls, nullptr);
    uint32_t msg, wParam, lParam;
    if (!ParseU32(a[2], &msg) || !ParseU32(a[3], &wParam) || !ParseU32(a[4], &lParam))
      return CtlResult::Error("MSG, WPARAM and LPARAM are numbers");
    if (!h) return CtlResult::Error("no window of class " + a[1]);
    uint32_t error = 0;
    if (send) {
      ws.Notify(h, msg, wParam, static_cast<int32_t>(lParam));
      return CtlResult::Ok();
    }
    return ws.Post(nullptr, h, msg, wParam, static_cast<int32_t>(lParam), &error) ? CtlResult::Ok()
                                                                                 : CtlResult::Error("post failed");
  };
  core.AddCommand("post", [postOrSend](const Args& a) { return postOrSend(a, false); });
  core.AddCommand("send", [postOrSend](const Args& a) { return postOrSend(a, true); });
  core.AddCommand("window", [&ws](const Args& a) {
    if (a.size() != 3) return CtlResult::Error("usage: window front|hide|close CLASS");
    std::u16string cls = base::Utf8ToUtf16(a[2]);
    uint32_t h = ws.FindByName(&cls, nullptr);
    if (!h) return CtlResult::Error("no window of class " + a[2]);
    bool was;
    if (a[1] == "front") ws.SetForeground(h);
    else if (a[1] == "hide") ws.Show(h, 0, &was);
    else if (a[1] == "close") {
      Window* w = ws.Find(h);
      if (w->stub) ws.Destroy(h);
      else ws.Notify(h, 0x0010, 0, 0);
    } else return CtlResult::Error("usage: window front|hide|close CLASS");
    return CtlResult::Ok();
  });
  core.AddDeferredCommand("wait-window", [&core, &ws](const Args& a, CtlResult* immediate) -> CtlPoll {
    if (a.size() < 2) {
      *immediate = CtlResult::Error("usage: wait-window CLASS [MS] [--visible|--hidden|--foreground|--gone]");
      return nullptr;
    }
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    uint32_t ms = 5000;
    std::string want = "exists";
    for (size_t i = 2; i < a.size(); ++i) {
      uint32_t v;
      if (a[i] == "--visible" || a[i] == "--hidden" || a[i] == "--foreground" || a[i] == "--gone") want = a[i].substr(2);
      else if (a[i] == "--timeout" && i + 1 < a.size() && ParseU32(a[i + 1], &v)) ms = v, ++i;
      else if (ParseU32(a[i], &v)) ms = v;
      else {
        *immediate = CtlResult::Error("bad argument " + a[i]);
        return nullptr;
      }
    }
    uint32_t deadline = core.Tick() + ms;
    return [&core, &ws, cls, want, deadline](CtlResult* out) {
      uint32_t h = ws.FindByName(&cls, nullptr);
      Window* w = ws.Find(h);
      bool met = want == "gone" ? w == nullptr
               : !w             ? false
               : want == "visible" ? w->visible
               : want == "hidden"  ? !w->visible
               : want == "foreground" ? h == ws.foreground()
                                      : true;
      if (met) {
        *out = CtlResult::Ok(h ? Hex(h) : "");
        return true;
      }
      if (static_cast<int32_t>(core.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for window " + base::Utf16ToUtf8(cls) + " (" + want + ")");
        return true;
      }
      return false;
    };
  });

  // Touch and keys.
  auto touchCmd = [&ws](const Args& a, uint32_t msg) {
    int32_t x, y;
    if (a.size() != 3 || !ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Error("usage: " + a[0] + " X Y");
    return ws.Touch(msg, x, y) ? CtlResult::Ok() : CtlResult::Error("no foreground window");
  };
  core.AddCommand("press", [touchCmd](const Args& a) { return touchCmd(a, 0x0201); });
  core.AddCommand("move", [touchCmd](const Args& a) { return touchCmd(a, 0x0200); });
  core.AddCommand("release", [touchCmd](const Args& a) { return touchCmd(a, 0x0202); });
  core.AddCommand("tap", [&ws](const Args& a) {
    int32_t x, y;
    if (a.size() != 3 || !ParseI32(a[1], &x) || !ParseI32(a[2], &y)) return CtlResult::Error("usage: tap X Y");
    if (!ws.Touch(0x0201, x, y)) return CtlResult::Error("no foreground window");
    ws.Touch(0x0202, x, y);
    return CtlResult::Ok();
  });
  // drag X1 Y1 X2 Y2 [MS] [--steps N]: the finger goes down at (X1, Y1), moves at the device's touch rate
  // (one move per 20 ms, or N moves evenly over MS) to (X2, Y2) and is lifted there; the command
  // answers after the release.
  core.AddDeferredCommand("drag", [&core, &ws](const Args& a, CtlResult* immediate) -> CtlPoll {
    int32_t x1, y1, x2, y2;
    uint32_t ms = 300, steps = 0;
    if (a.size() < 5 || !ParseI32(a[1], &x1) || !ParseI32(a[2], &y1) || !ParseI32(a[3], &x2) || !ParseI32(a[4], &y2)) {
      *immediate = CtlResult::Error("usage: drag X1 Y1 X2 Y2 [MS] [--ms T] [--steps N]");
      return nullptr;
    }
    for (size_t i = 5; i < a.size(); ++i) {
      uint32_t v;
      if ((a[i] == "--ms" || a[i] == "--steps") && i + 1 < a.size() && ParseU32(a[i + 1], &v)) {
        (a[i] == "--ms" ? ms : steps) = v;
        ++i;
      } else if (ParseU32(a[i], &v)) ms = v;
      else {
        *immediate = CtlResult::Error("bad argument " + a[i]);
        return nullptr;
      }
    }
    if (steps == 0) steps = std::max<uint32_t>(1, ms / 20);
    if (!ws.Touch(0x0201, x1, y1)) {
      *immediate = CtlResult::Error("no foreground window");
      return nullptr;
    }
    uint32_t start = core.Tick();
    auto done = std::make_shared<uint32_t>(0);
    // One move per turn at most: when the device fell behind, the finger goes straight to
    // where it is due now instead of sending the missed moves in a burst, so that the moves'
    // distances over their times stay the finger's speed.
    return [&core, &ws, x1, y1, x2, y2, ms, steps, start, done](CtlResult* out) {
      uint32_t elapsed = core.Tick() - start;
      if (*done < steps) {
        uint32_t due = static_cast<uint32_t>(uint64_t{ms} * (*done + 1) / steps);
        if (elapsed < due) return false;
        uint32_t reached = ms ? static_cast<uint32_t>(std::min<uint64_t>(steps, uint64_t{elapsed} * steps / ms)) : steps;
        *done = std::max(*done + 1, reached);
        int32_t x = x1 + static_cast<int32_t>((int64_t{x2} - x1) * *done / steps);
        int32_t y = y1 + static_cast<int32_t>((int64_t{y2} - y1) * *done / steps);
        ws.Touch(0x0200, x, y);
        if (*done < steps) return false;
      }
      ws.Touch(0x0202, x2, y2);
      *out = CtlResult::Ok();
      return true;
    };
  });
  // key NAME [down|up] [--ime]: the key pressed and released (or only one of them); with --ime
  // the input method takes it: the window gets VK_PROCESSKEY and ImmGetVirtualKey answers NAME.
  core.AddCommand("key", [&ws](const Args& a) {
    const char* usage = "usage: key NAME [down|up] [--ime]";
    uint32_t vk;
    if (a.size() < 2 || !KeyCode(a[1], &vk)) return CtlResult::Error(usage);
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
    auto press = [&ws, ime, vk](bool down) { return ime ? ws.ImeKey(vk, down) : ws.Key(vk, down); };
    if (mode != "up" && !press(true)) return CtlResult::Error("no foreground window");
    if (mode != "down") press(false);
    return CtlResult::Ok();
  });
  // A program presses a key (keybd_event) or asks for the key behind VK_PROCESSKEY.
  core.OnRequest(wire::Op::KeyInject, [&core, &ws](Session& s, uint32_t seq, wire::WireReader& in) {
    uint32_t vk = in.u32();
    bool down = in.u8() != 0;
    bool ok = !in.failed() && vk > 0 && vk < 256 && ws.Key(vk, down);
    wire::WireWriter w;
    w.u8(ok ? 1 : 0);
    core.Reply(s, seq, w);
  });
  core.OnRequest(wire::Op::ImeKey, [&core, &ws](Session& s, uint32_t seq, wire::WireReader&) {
    wire::WireWriter w;
    w.u32(ws.imeKey());
    core.Reply(s, seq, w);
  });

  // Message boxes.
  core.AddCommand("messageboxes", [&ws](const Args&) {
    std::string out;
    for (const auto& b : ws.messageBoxes()) {
      out += std::to_string(b.id) + " " + Hex(b.hwnd) + (b.open ? " open" : " answered=" + std::to_string(b.answer)) +
             " caption=\"" + base::Utf16ToUtf8(b.caption) + "\" text=\"" + base::Utf16ToUtf8(b.text) + "\"\n";
    }
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  });
  core.AddCommand("answer", [&ws](const Args& a) {
    uint32_t id;
    if (a.size() != 3 || !ParseU32(a[1], &id)) return CtlResult::Error("usage: answer ID BUTTON");
    int32_t button = ButtonCode(a[2]);
    if (!button) return CtlResult::Error("unknown button " + a[2]);
    return ws.AnswerMessageBox(id, button) ? CtlResult::Ok() : CtlResult::Error("no open message box " + a[1]);
  });
  core.AddCommand("msgbox", [&core](const Args& a) {
    if (a.size() == 3 && a[1] == "policy" && (a[2] == "auto" || a[2] == "hold")) {
      core.profile().messageBoxPolicy = a[2];
      return CtlResult::Ok();
    }
    return CtlResult::Error("usage: msgbox policy auto|hold");
  });
}

}  // namespace device
