// The programs' window requests (windows, messages, message boxes) and the window,
// message and message-box control commands, over the window server.
#include <algorithm>
#include <cstdio>

#include "base/utf.h"
#include "device/areas.h"
#include "device/ctl_args.h"
#include "device/journal.h"
#include "device/profile.h"
#include "device/window_server.h"

namespace device {
namespace {

// Turns requests from programs and typed control commands into calls on one shared WindowServer,
// which holds the window table, z-order, focus and message boxes. Handlers taking a Session act
// for the connected program, and most return their answer directly; sends and message boxes take a
// sequence number instead, because their reply is made separately. Commands find windows by class
// name rather than by handle, then use the same server calls, so both sides see the same state.
// The install function at the end must run before any of this is reachable, as it ties each
// handler to its request or command name.
std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", v);
  return b;
}

// A button of `answer ID BUTTON`: its name or its number.
wire::MessageBoxButton ButtonCode(const std::string& name) {
  using B = wire::MessageBoxButton;
  static const struct {
    const char* name;
    B button;
  } kButtons[] = {{"ok", B::Ok},         {"cancel", B::Cancel}, {"abort", B::Abort}, {"retry", B::Retry},
                  {"ignore", B::Ignore}, {"yes", B::Yes},       {"no", B::No}};
  for (const auto& b : kButtons)
    if (name == b.name) return b.button;
  uint32_t v;
  // A number is cast as it stands, without checking that a button has that value. Text that is
  // neither a name nor a number becomes None, which Answer reports as unknown.
  return ParseU32(name, &v) ? static_cast<B>(v) : B::None;
}

// What a `wait-window` waits for.
enum class WindowWait { Exists, Visible, Hidden, Foreground, Gone };

class WindowArea {
 public:
  explicit WindowArea(DeviceCore& core) : core_(core), ws_(core.windows()) {}

  // ---- requests ----

  wire::CreateWindowAnswer OnCreateWindow(Session& from, const wire::CreateWindowRequest& r) {
    // The owning process comes from the session, not from the request, and OnDestroyWindow later
    // relies on it. Create drops the visible bit from the style; Show sets it. Negative sizes
    // count as 0, so x=10 with width -5 gives left 10 and right 10.
    return {ws_.Create(from.processId, r.thread, r.className, r.title, r.style, r.exStyle, r.x, r.y, r.width, r.height,
                       r.parent)};
  }

  wire::DestroyWindowAnswer OnDestroyWindow(Session& from, const wire::DestroyWindowRequest& r) {
    Window* w = ws_.Find(r.hwnd);
    // A program can destroy only windows of its own process. The checks run left to right, so
    // Destroy is not reached for an unknown handle or another process's window.
    return {w && w->process == from.processId && ws_.Destroy(r.hwnd)};
  }

  wire::FindWindowAnswer OnFindWindow(Session&, const wire::FindWindowRequest& r) {
    // An absent name becomes a null pointer, which FindByName treats as "matches anything"; a name
    // that is present but empty must still match. Class names compare without case, titles
    // exactly, and child windows are skipped.
    return {ws_.FindByName(r.className ? &*r.className : nullptr, r.title ? &*r.title : nullptr)};
  }

  wire::GetWindowInfoAnswer OnGetWindowInfo(Session&, const wire::GetWindowInfoRequest& r) {
    const Window* w = ws_.Find(r.hwnd);
    if (!w) return {};
    // The values fill the answer by position, so their order must follow the field order of
    // GetWindowInfoAnswer.
    return {true,       w->className, w->title,   w->process,
            w->thread,  w->style,     w->exStyle, {w->left, w->top, w->right, w->bottom},
            w->visible, w->enabled, w->parent};
  }

  wire::ShowWindowAnswer OnShowWindow(Session&, const wire::ShowWindowRequest& r) {
    // Show leaves this untouched when the handle is unknown, so the starting value is what the
    // program then gets.
    bool was = false;
    ws_.Show(r.hwnd, r.command, &was);
    return {was};
  }

  wire::SetForegroundAnswer OnSetForeground(Session&, const wire::SetForegroundRequest& r) {
    // The server clears bit 0 of the handle before looking it up, so 0x1001 finds window 0x1000.
    // That works because handles are handed out in steps of 2 with bit 0 clear.
    return {ws_.SetForeground(r.hwnd)};
  }
  wire::GetForegroundAnswer OnGetForeground(Session&, const wire::GetForegroundRequest&) { return {ws_.foreground()}; }
  // The answer is the window that had the focus before. An unknown handle changes nothing and gets
  // the current focus window back.
  wire::SetFocusAnswer OnSetFocus(Session&, const wire::SetFocusRequest& r) { return {ws_.SetFocus(r.hwnd)}; }
  wire::GetFocusAnswer OnGetFocus(Session&, const wire::GetFocusRequest&) { return {ws_.focus()}; }

  wire::EnableWindowAnswer OnEnableWindow(Session&, const wire::EnableWindowRequest& r) {
    Window* w = ws_.Find(r.hwnd);
    if (!w) return {false};
    // Read before the change, because the answer tells the earlier state, not whether the call
    // worked.
    bool wasDisabled = !w->enabled;
    w->enabled = r.enable;
    // The enabled flag and the disabled style bit say the same thing twice, so both must change
    // together; OnGetWindowInfo reports both.
    if (r.enable)
      w->style &= ~wire::kStyleDisabled;
    else
      w->style |= wire::kStyleDisabled;
    return {wasDisabled};
  }

  wire::SetWindowPosAnswer OnSetWindowPos(Session&, const wire::SetWindowPosRequest& r) {
    // Move, size and z-order each happen unless their flag suppresses them. A move alone keeps the
    // size: a window from 0 to 100 moved to x=20 ends at 120.
    return {ws_.SetPos(r.hwnd, r.insertAfter, r.x, r.y, r.cx, r.cy, r.flags)};
  }

  // The styles are kept; WS_EX_TOPMOST is a band, other extended bits are kept without effect.
  wire::SetWindowLongAnswer OnSetWindowLong(Session&, const wire::SetWindowLongRequest& r) {
    Window* w = ws_.Find(r.hwnd);
    if (!w) return {0};
    // Points into the window's own record, so the write below changes it directly. An index other
    // than the two styles leaves it null and is answered with 0.
    uint32_t* slot = r.index == wire::WindowLong::ExStyle ? &w->exStyle
                     : r.index == wire::WindowLong::Style ? &w->style
                                                          : nullptr;
    if (!slot) return {0};
    // Must be taken before the slot is overwritten, since the answer is the old value. A 0 can
    // therefore also mean that the old style was 0.
    int32_t previous = static_cast<int32_t>(*slot);
    *slot = static_cast<uint32_t>(r.value);
    return {previous};
  }

  wire::SetWindowTextAnswer OnSetWindowText(Session&, const wire::SetWindowTextRequest& r) {
    Window* w = ws_.Find(r.hwnd);
    if (w) w->title = r.text;
    return {w != nullptr};
  }

  wire::EnumWindowsAnswer OnEnumWindows(Session&, const wire::EnumWindowsRequest& r) {
    if (!r.children) return {ws_.ZOrder()};
    wire::EnumWindowsAnswer answer;
    // Only direct children match, front first; a child's own children have a different parent.
    for (uint32_t h : ws_.ZOrder())
      if (const Window* w = ws_.Find(h); w && w->parent == r.parent) answer.hwnds.push_back(h);
    return answer;
  }

  wire::PostAnswer OnPost(Session& from, const wire::PostRequest& r) {
    const wire::WindowMessageFields& m = r.message;
    wire::PostAnswer answer;
    // Passing the session makes the journal and the receiver's stamp name this program. Post sets
    // the error on both outcomes: 1400 when the window does not exist, 0 otherwise.
    answer.ok = ws_.Post(&from, m.hwnd, m.message, m.wParam, m.lParam, &answer.error);
    return answer;
  }

  // Answered when the receiver's procedure returns.
  void OnSend(Session& from, uint32_t seq, const wire::SendRequest& r) {
    const wire::WindowMessageFields& m = r.message;
    // Nothing is returned here because Send makes the reply itself. It answers 0 at once for an
    // unknown window, a stub, or an owner with no session; otherwise the caller's sequence number
    // is kept until OnSendResult brings the result.
    ws_.Send(from, seq, m.hwnd, m.message, m.wParam, m.lParam);
  }

  // The server accepts a result only from the process the send was delivered to, and only once, as
  // the pending entry is removed before the caller is answered.
  void OnSendResult(Session& from, const wire::SendResultNotice& n) { ws_.SendResult(from, n.sendId, n.result); }

  // Answered before the box's own answer comes, which the "auto" policy gives at once.
  void OnMessageBox(Session& from, uint32_t seq, const wire::MessageBoxRequest& r) {
    MessageBoxRecord& box = ws_.OpenMessageBox(from, r.owner, r.text, r.caption, r.flags);
    uint32_t id = box.id;
    // This reply must go out before the box can be answered. The later done event carries only the
    // box id, and the program learns that id here.
    core_.Reply(from, seq, wire::MessageBoxAnswer{box.hwnd, id});
    if (core_.profile().messageBoxPolicy == "auto")
      ws_.AnswerMessageBox(id, wire::DefaultButton(r.flags));
    else
      ws_.MessageBoxWaiting(box);
  }

  // ---- control commands ----

  CtlResult Windows(const Args&) {
    std::string out;
    for (uint32_t h : ws_.ZOrder()) {
      // Not checked for null: Create and Destroy keep the z-order and the window table in step, so
      // each handle listed has a window.
      const Window* w = ws_.Find(h);
      out += Hex(h) + " class=" + base::Utf16ToUtf8(w->className) + " title=\"" + base::Utf16ToUtf8(w->title) +
             "\" process=" + (w->stub ? std::string("device") : Hex(w->process)) +
             (w->visible ? " visible" : " hidden") + (h == ws_.foreground() ? " foreground" : "") + "\n";
    }
    // Drops the last line break; pop_back on an empty string is undefined, hence the test.
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  CtlResult StubWindow(const Args& a) {
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    // The class name serves as the title unless a title argument replaces it.
    std::u16string title = cls;
    uint32_t ex = 0;
    for (size_t i = 2; i < a.size(); ++i) {
      if (a[i] == "--topmost") {
        ex |= wire::kExStyleTopmost;
      } else if (a[i] == "--exstyle" && i + 1 < a.size()) {
        uint32_t v;
        // The index moves forward inside the call, so the message names the bad value and not the
        // option.
        if (!ParseU32(a[++i], &v)) return CtlResult::Usage("--exstyle takes a number, not " + a[i]);
        ex |= v;
      } else {
        title = base::Utf8ToUtf16(a[i]);
      }
    }
    return CtlResult::Ok(Hex(ws_.CreateStub(cls, title, ex, true)));
  }

  CtlResult Received(const Args& a) {
    Window* w = ws_.Find(WindowOfClass(a[1]));
    // Only stubs keep a list of received messages; a program's window gets its messages through
    // its session and is refused here.
    if (!w || !w->stub) return CtlResult::Error("no stub window of class " + a[1]);
    std::string out;
    for (const auto& line : w->received) out += line + "\n";
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  CtlResult Post(const Args& a) { return PostOrSend(a, false); }
  CtlResult Send(const Args& a) { return PostOrSend(a, true); }

  CtlResult WindowCommand(const Args& a) {
    uint32_t h = WindowOfClass(a[2]);
    if (!h) return CtlResult::Error("no window of class " + a[2]);
    bool was;
    if (a[1] == "front") {
      ws_.SetForeground(h);
    } else if (a[1] == "hide") {
      ws_.Show(h, wire::ShowCommand::Hide, &was);
    } else if (a[1] == "close") {
      // A stub has no program to act on a close message, so it is removed directly. A program's
      // window is only told to close and may still exist when the command returns; `wait-window
      // CLASS --gone` waits for the end.
      if (ws_.Find(h)->stub)
        ws_.Destroy(h);
      else
        ws_.Notify(h, wire::WindowMessage::Close, 0, 0);
    } else {
      return CtlResult::Usage();
    }
    return CtlResult::Ok();
  }

  // Bad arguments fill the immediate result and return no poll. Otherwise the returned function is
  // the wait itself: it gives false to go on waiting, and true once it has filled in the result.
  CtlPoll WaitWindow(const Args& a, CtlResult* immediate) {
    std::u16string cls = base::Utf8ToUtf16(a[1]);
    uint32_t ms = 5000;
    WindowWait want = WindowWait::Exists;
    std::string wantName = "exists";
    static const std::pair<const char*, WindowWait> kWants[] = {{"--visible", WindowWait::Visible},
                                                                {"--hidden", WindowWait::Hidden},
                                                                {"--foreground", WindowWait::Foreground},
                                                                {"--gone", WindowWait::Gone}};
    for (size_t i = 2; i < a.size(); ++i) {
      uint32_t v;
      auto named = std::find_if(std::begin(kWants), std::end(kWants), [&](const auto& w) { return a[i] == w.first; });
      if (named != std::end(kWants)) {
        want = named->second;
        wantName = a[i].substr(2);
      } else if (a[i] == "--timeout" && i + 1 < a.size() && ParseCount(a[i + 1], &v)) {
        ms = v;
        ++i;
      } else if (ParseCount(a[i], &v)) {
        ms = v;
      } else {
        *immediate = CtlResult::Usage("bad argument " + a[i]);
        return nullptr;
      }
    }
    // This sum may wrap past 32 bits: from tick 0xFFFFFF00, 5000 ms gives 0x1288. The signed
    // difference tested in the poll still works then, being -5000 at the start and 0 at the
    // deadline, as long as waits stay below 2^31 ms.
    uint32_t deadline = core_.Tick() + ms;
    // Class, condition and name are captured by copy, because the locals are gone by the time the
    // poll runs.
    return [this, cls, want, wantName, deadline](CtlResult* out) {
      // Looked up afresh on each poll, since the window may appear, vanish or be replaced by
      // another of its class meanwhile. Only the frontmost match is tested.
      uint32_t h = ws_.FindByName(&cls, nullptr);
      if (WindowIs(h, want)) {
        *out = CtlResult::Ok(h ? Hex(h) : "");
        return true;
      }
      // Tested after the condition, so even a wait of 0 ms succeeds if the window is already as
      // wanted.
      if (static_cast<int32_t>(core_.Tick() - deadline) >= 0) {
        *out = CtlResult::Error("timed out waiting for window " + base::Utf16ToUtf8(cls) + " (" + wantName + ")");
        return true;
      }
      return false;
    };
  }

  CtlResult MessageBoxes(const Args&) {
    std::string out;
    for (const auto& b : ws_.messageBoxes()) {
      out += std::to_string(b.id) + " " + Hex(b.hwnd) +
             (b.open ? " open" : " answered=" + std::to_string(static_cast<int32_t>(b.answer))) + " caption=\"" +
             base::Utf16ToUtf8(b.caption) + "\" text=\"" + base::Utf16ToUtf8(b.text) + "\"\n";
    }
    if (!out.empty()) out.pop_back();
    return CtlResult::Ok(out);
  }

  CtlResult Answer(const Args& a) {
    uint32_t id;
    if (!ParseCount(a[1], &id)) return CtlResult::Usage("ID is a number, not " + a[1]);
    wire::MessageBoxButton button = ButtonCode(a[2]);
    if (button == wire::MessageBoxButton::None)
      return CtlResult::Error("unknown button " + a[2] + " (ok, cancel, abort, retry, ignore, yes, no or a number)");
    // Fails for an unknown id and for a box already answered, so the first answer stands.
    return ws_.AnswerMessageBox(id, button) ? CtlResult::Ok() : CtlResult::Error("no open message box " + a[1]);
  }

  CtlResult MessageBoxPolicy(const Args& a) {
    if (a[2] != "auto" && a[2] != "hold") return CtlResult::Usage();
    // Read when a box opens, so switching to auto does not answer boxes that are already waiting.
    core_.profile().messageBoxPolicy = a[2];
    return CtlResult::Ok();
  }

 private:
  // Gives the frontmost top-level window of the class, ignoring case, or 0 when there is none.
  uint32_t WindowOfClass(const std::string& name) const {
    std::u16string cls = base::Utf8ToUtf16(name);
    return ws_.FindByName(&cls, nullptr);
  }

  bool WindowIs(uint32_t h, WindowWait want) {
    // With no window this is null, and then only Gone holds; Hidden needs a window that exists but
    // is not shown.
    Window* w = ws_.Find(h);
    switch (want) {
      case WindowWait::Gone: return w == nullptr;
      case WindowWait::Visible: return w && w->visible;
      case WindowWait::Hidden: return w && !w->visible;
      case WindowWait::Foreground: return w && h == ws_.foreground();
      case WindowWait::Exists: return w != nullptr;
    }
    return false;
  }

  // post|send CLASS MSG WPARAM LPARAM: as the phone's shell posts or sends them.
  CtlResult PostOrSend(const Args& a, bool send) {
    uint32_t h = WindowOfClass(a[1]);
    uint32_t msg, wParam, lParam;
    // Numbers are checked before the window, so a malformed command gives the usage error even
    // when the class is missing too.
    if (!ParseU32(a[2], &msg) || !ParseU32(a[3], &wParam) || !ParseU32(a[4], &lParam))
      return CtlResult::Usage("MSG, WPARAM and LPARAM are numbers");
    if (!h) return CtlResult::Error("no window of class " + a[1]);
    if (send) {
      // Notify registers no pending send, so the command returns without waiting for the
      // procedure's result. The cast keeps the bits: 0xFFFFFFFF arrives as -1.
      ws_.Notify(h, msg, wParam, static_cast<int32_t>(lParam));
      return CtlResult::Ok();
    }
    uint32_t error = 0;
    // The null sender is journaled as "device". Unlike Notify, Post writes a journal entry, and a
    // close message posted to an open message box can also answer it.
    return ws_.Post(nullptr, h, msg, wParam, static_cast<int32_t>(lParam), &error) ? CtlResult::Ok()
                                                                                   : CtlResult::Error("post failed");
  }

  DeviceCore& core_;
  WindowServer& ws_;
};

}  // namespace

void InstallWindowArea(DeviceCore& core) {
  // The registrations below refer to this one object, so it has to live as long as they can be
  // called.
  WindowArea& area = core.Keep<WindowArea>(core);
  core.Serve(area, &WindowArea::OnCreateWindow);
  core.Serve(area, &WindowArea::OnDestroyWindow);
  core.Serve(area, &WindowArea::OnFindWindow);
  core.Serve(area, &WindowArea::OnGetWindowInfo);
  core.Serve(area, &WindowArea::OnShowWindow);
  core.Serve(area, &WindowArea::OnSetForeground);
  core.Serve(area, &WindowArea::OnGetForeground);
  core.Serve(area, &WindowArea::OnSetFocus);
  core.Serve(area, &WindowArea::OnGetFocus);
  core.Serve(area, &WindowArea::OnEnableWindow);
  core.Serve(area, &WindowArea::OnSetWindowPos);
  core.Serve(area, &WindowArea::OnSetWindowLong);
  core.Serve(area, &WindowArea::OnSetWindowText);
  core.Serve(area, &WindowArea::OnEnumWindows);
  core.Serve(area, &WindowArea::OnPost);
  core.Serve(area, &WindowArea::OnSend);
  core.Serve(area, &WindowArea::OnSendResult);
  core.Serve(area, &WindowArea::OnMessageBox);

  core.AddCommand({"windows", {""}, "the window list, front first"}, area, &WindowArea::Windows);
  core.AddCommand({"stub-window",
                   {"CLASS [TITLE] [--topmost] [--exstyle X]"},
                   "a device-owned window that records what it receives"},
                  area, &WindowArea::StubWindow);
  core.AddCommand({"received", {"CLASS"}, "what a stub window received"}, area, &WindowArea::Received);
  core.AddCommand({"post", {"CLASS MSG WPARAM LPARAM"}, "posts a message as the phone's shell does"}, area,
                  &WindowArea::Post);
  core.AddCommand({"send", {"CLASS MSG WPARAM LPARAM"}, "sends a message as the phone's shell does"}, area,
                  &WindowArea::Send);
  core.AddCommand({"window", {"front|hide|close CLASS"}, "brings a window to the front, hides or closes it"}, area,
                  &WindowArea::WindowCommand);
  // Registered as deferred because WaitWindow returns a poll function rather than a finished
  // result.
  core.AddDeferredCommand({"wait-window",
                           {"CLASS [MS] [--visible|--hidden|--foreground|--gone] [--timeout MS]"},
                           "waits for a window (5000 ms unless MS)"},
                          area, &WindowArea::WaitWindow);
  core.AddCommand({"messageboxes", {""}, "the message boxes, open and answered"}, area, &WindowArea::MessageBoxes);
  core.AddCommand({"answer", {"ID BUTTON"}, "answers a message box: ok, cancel, abort, retry, ignore, yes or no"},
                  area, &WindowArea::Answer);
  core.AddCommand({"msgbox",
                   {"policy auto|hold"},
                   "message boxes take their default button at once (auto) or wait for an answer (hold)"},
                  area, &WindowArea::MessageBoxPolicy);
}

}  // namespace device
