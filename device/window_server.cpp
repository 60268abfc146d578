// The window server's tables and message routing.
#include "device/window_server.h"

#include "device/profile.h"

#include <algorithm>

#include "base/utf.h"
#include "device/journal.h"
#include "device/profile.h"

namespace device {
namespace {

using wire::kExStyleTopmost;
using wire::kStyleDisabled;
using wire::kStyleVisible;
using wire::WindowMessage;

bool IsTopmost(const Window& w) { return (w.exStyle & kExStyleTopmost) != 0; }

// The focus is kept per thread, as on the phone: the window that gains the focus is told
// which window lost it (and that one which gains it) only when both belong to the same
// thread; across threads and programs the handle is 0.
uint32_t SameThreadOrZero(const Window* a, const Window* b, uint32_t handle) {
  if (!a || !b || a->process != b->process || a->thread != b->thread) return 0;
  return handle;
}

}  // namespace

WindowServer::WindowServer(DeviceCore& core) : core_(core) {
  // The home screen: always there, last in z-order.
  desktop_ = CreateStub(u"Desktop", u"Desktop", 0, true);
  // The task bar stand-in at the top of the screen, found and measured by the programs.
  // It spans the top of the screen as tall as the work area leaves it (SPI_GETWORKAREA).
  Window& bar = windows_[CreateStub(u"HHTaskBar", u"", kExStyleTopmost, true)];
  bar.right = core.profile().nativeWidth;
  bar.bottom = core.profile().taskBarHeight;
}

std::string WindowServer::Describe(uint32_t hwnd) const {
  auto it = windows_.find(hwnd);
  char h[16];
  std::snprintf(h, sizeof h, "0x%X", hwnd);
  if (it == windows_.end()) return std::string("? ") + h;
  return base::Utf16ToUtf8(it->second.className) + " \"" + base::Utf16ToUtf8(it->second.title) + "\" " + h;
}

std::string WindowServer::SenderName(Session* sender) const {
  if (!sender) return "device";
  std::string name = sender->image.empty() ? "process" + std::to_string(sender->processId) : ProgramName(sender->image);
  // A process the device did not start is named by what it declared, marked as such.
  return sender->started ? name : "outside:" + name;
}

uint32_t WindowServer::Create(uint32_t process, uint32_t thread, const std::u16string& cls, const std::u16string& title,
                              uint32_t style, uint32_t exStyle, int32_t x, int32_t y, int32_t w, int32_t h,
                              uint32_t parent) {
  Window win;
  win.hwnd = nextHwnd_;
  nextHwnd_ += 2;  // bit 0 stays clear; never reused during a run
  win.className = cls;
  win.title = title;
  win.process = process;
  win.thread = thread;
  win.style = style & ~kStyleVisible;
  win.exStyle = exStyle;
  win.left = x;
  win.top = y;
  win.right = x + std::max(0, w);
  win.bottom = y + std::max(0, h);
  win.enabled = (style & kStyleDisabled) == 0;
  win.parent = parent;
  uint32_t hwnd = win.hwnd;
  windows_[hwnd] = std::move(win);
  // New windows go to the front of their band (the desktop stays last).
  zorder_.insert(zorder_.begin(), hwnd);
  BringToFrontOfBand(hwnd);
  return hwnd;
}

uint32_t WindowServer::CreateStub(const std::u16string& cls, const std::u16string& title, uint32_t exStyle,
                                  bool visible) {
  uint32_t hwnd = Create(0, 0, cls, title, 0, exStyle, 0, 0, 0, 0, 0);
  Window& w = windows_[hwnd];
  w.stub = true;
  w.visible = visible;
  if (cls == u"Desktop") {
    RemoveFromZ(hwnd);
    zorder_.push_back(hwnd);
  }
  return hwnd;
}

Window* WindowServer::Find(uint32_t hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : &it->second;
}

uint32_t WindowServer::FindByName(const std::u16string* cls, const std::u16string* title) const {
  for (uint32_t h : zorder_) {
    const Window& w = windows_.at(h);
    if (w.parent) continue;
    if (cls && !base::EqualsNoCase(*cls, w.className)) continue;
    if (title && *title != w.title) continue;
    return h;
  }
  return 0;
}

void WindowServer::RemoveFromZ(uint32_t hwnd) { zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), hwnd), zorder_.end()); }

void WindowServer::BringToFrontOfBand(uint32_t hwnd) {
  Window* w = Find(hwnd);
  if (!w || hwnd == desktop_) return;
  RemoveFromZ(hwnd);
  size_t pos = 0;
  if (!IsTopmost(*w)) {
    while (pos < zorder_.size() && IsTopmost(windows_.at(zorder_[pos]))) ++pos;
  }
  zorder_.insert(zorder_.begin() + static_cast<long>(pos), hwnd);
}

bool WindowServer::Destroy(uint32_t hwnd) {
  auto it = windows_.find(hwnd);
  if (it == windows_.end() || hwnd == desktop_) return false;
  bool wasForeground = foreground_ == hwnd;
  windows_.erase(it);
  standIns_.erase(hwnd);
  RemoveFromZ(hwnd);
  if (focus_ == hwnd) focus_ = 0;
  if (wasForeground) {
    foreground_ = 0;
    ActivateNextVisible();
  }
  return true;
}

void WindowServer::Notify(uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam) {
  Window* w = Find(hwnd);
  if (!w) return;
  Deliver(nullptr, *w, 0, true, msg, wParam, lParam);
}

void WindowServer::Notify(uint32_t hwnd, wire::WindowMessage msg, uint32_t wParam, int32_t lParam) {
  Notify(hwnd, static_cast<uint32_t>(msg), wParam, lParam);
}

void WindowServer::Activate(uint32_t hwnd) {
  if (hwnd == foreground_) {
    BringToFrontOfBand(hwnd);
    if (foregroundObserver_) foregroundObserver_(hwnd);
    return;
  }
  uint32_t old = foreground_;
  BringToFrontOfBand(hwnd);
  foreground_ = hwnd;
  focus_ = hwnd;
  const Window* before = old ? Find(old) : nullptr;
  const Window* now = Find(hwnd);
  uint32_t gaining = SameThreadOrZero(before, now, hwnd), losing = SameThreadOrZero(before, now, old);
  if (before) {
    Notify(old, WindowMessage::Activate, 0, static_cast<int32_t>(hwnd));
    Notify(old, WindowMessage::KillFocus, gaining, 0);
  }
  Notify(hwnd, WindowMessage::Activate, 1, static_cast<int32_t>(old));
  Notify(hwnd, WindowMessage::SetFocus, losing, 0);
  if (foregroundObserver_) foregroundObserver_(hwnd);
}

bool WindowServer::Visible(uint32_t hwnd) const {
  auto it = windows_.find(hwnd);
  return it != windows_.end() && it->second.visible;
}

void WindowServer::ActivateNextVisible() {
  for (uint32_t h : zorder_) {
    const Window& w = windows_.at(h);
    if (w.visible && !w.parent && h != foreground_ && w.className != u"HHTaskBar") {
      Activate(h);
      return;
    }
  }
}

bool WindowServer::Show(uint32_t hwnd, wire::ShowCommand cmd, bool* wasVisible) {
  using wire::ShowCommand;
  Window* w = Find(hwnd);
  if (!w) return false;
  *wasVisible = w->visible;
  switch (cmd) {
    case ShowCommand::Hide:
    case ShowCommand::Minimize:  // the phone has no minimised state, it hides
    case ShowCommand::ShowMinimized:
    case ShowCommand::ShowMinNoActive:
      w->visible = false;
      w->style &= ~kStyleVisible;
      if (foreground_ == hwnd) {
        foreground_ = 0;
        ActivateNextVisible();
      }
      break;
    case ShowCommand::ShowNoActivate:
    case ShowCommand::ShowNa:
      w->visible = true;
      w->style |= kStyleVisible;
      break;
    default:  // show, show normal, restore, maximise ...: show and activate
      w->visible = true;
      w->style |= kStyleVisible;
      Activate(hwnd);
      break;
  }
  return true;
}

bool WindowServer::SetForeground(uint32_t hwnd) {
  Window* w = Find(hwnd & ~1u);  // bit 0 is ignored, as on the phone
  if (!w) return false;
  Activate(w->hwnd);
  return true;
}

uint32_t WindowServer::SetFocus(uint32_t hwnd) {
  uint32_t old = focus_;
  if (!Find(hwnd)) return old;
  if (old == hwnd) return old;
  focus_ = hwnd;
  const Window* before = old ? Find(old) : nullptr;
  uint32_t gaining = SameThreadOrZero(before, Find(hwnd), hwnd), losing = SameThreadOrZero(before, Find(hwnd), old);
  if (before) Notify(old, WindowMessage::KillFocus, gaining, 0);
  Notify(hwnd, WindowMessage::SetFocus, losing, 0);
  return old;
}

bool WindowServer::SetPos(uint32_t hwnd, uint32_t after, int32_t x, int32_t y, int32_t cx, int32_t cy,
                          uint32_t flags) {
  Window* w = Find(hwnd);
  if (!w) return false;
  if (!(flags & wire::kPosNoMove)) {
    int32_t width = w->right - w->left, height = w->bottom - w->top;
    w->left = x;
    w->top = y;
    w->right = x + width;
    w->bottom = y + height;
  }
  if (!(flags & wire::kPosNoSize)) {
    w->right = w->left + std::max(0, cx);
    w->bottom = w->top + std::max(0, cy);
  }
  if (!(flags & wire::kPosNoZOrder)) {
    if (after == wire::kInsertTopmost) w->exStyle |= kExStyleTopmost;
    if (after == wire::kInsertNoTopmost) w->exStyle &= ~kExStyleTopmost;
    if (after == wire::kInsertBottom) {
      RemoveFromZ(hwnd);
      zorder_.insert(zorder_.end() - (zorder_.empty() ? 0 : 1), hwnd);
    } else {
      BringToFrontOfBand(hwnd);
    }
  }
  if (flags & wire::kPosShowWindow) {
    w->visible = true;
    w->style |= kStyleVisible;
  }
  if (flags & wire::kPosHideWindow) {
    bool was;
    Show(hwnd, wire::ShowCommand::Hide, &was);
  }
  // Programs move the task bar off the screen and back: each move of it is in the trace.
  if (w->className == u"HHTaskBar") {
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "taskbar";
    e.from = "device";
    e.to = Describe(hwnd);
    e.text = std::to_string(w->left) + "," + std::to_string(w->top) + " " + std::to_string(w->right - w->left) + "x" +
             std::to_string(w->bottom - w->top);
    core_.journal().Add(e);
  }
  return true;
}

void WindowServer::ScreenTurned(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
  // What the phone's shell sends when the screen turns, each send written to the trace as
  // the device's: full-screen windows take the turned size and hear of it, then every
  // top-level window (the device's own stand-ins too) hears that the settings changed.
  auto tell = [this](uint32_t hwnd, WindowMessage message, uint32_t wParam, int32_t lParam) {
    uint32_t msg = static_cast<uint32_t>(message);
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "send";
    e.from = "device";
    e.to = Describe(hwnd);
    e.message = msg;
    e.wParam = wParam;
    e.lParam = lParam;
    e.hasMessage = true;
    core_.journal().Add(e);
    Notify(hwnd, msg, wParam, lParam);
  };
  std::vector<uint32_t> resized;
  for (auto& [h, w] : windows_) {
    if (w.stub || w.parent) continue;
    if (w.left == 0 && w.top == 0 && w.right == oldWidth && w.bottom == oldHeight) {
      w.right = newWidth;
      w.bottom = newHeight;
      resized.push_back(h);
    }
  }
  for (uint32_t h : resized) {
    tell(h, WindowMessage::WindowPosChanged, 0, 0);
    tell(h, WindowMessage::Size, 0,
         static_cast<int32_t>((static_cast<uint32_t>(newHeight) << 16) | static_cast<uint32_t>(newWidth)));
  }
  std::vector<uint32_t> everyone;
  for (auto& [h, w] : windows_)
    if (!w.parent) everyone.push_back(h);
  for (uint32_t h : everyone) tell(h, WindowMessage::SettingChange, wire::kSettingChangeScreenTurned, 0);
}

bool WindowServer::Deliver(Session* sender, const Window& target, uint32_t sendId, bool isSend, uint32_t msg,
                           uint32_t wParam, int32_t lParam) {
  if (target.stub) {
    if (!interceptor_ || !interceptor_(sender, target.hwnd, isSend, msg, wParam, lParam))
      DeliverToStandIn(SenderName(sender), target.hwnd, isSend, msg, wParam, lParam);
    return false;
  }
  Session* owner = core_.SessionOf(target.process);
  if (!owner) return false;
  wire::WindowMessageFields message{target.hwnd, msg, wParam, lParam};
  // The stamp: the program file only for a process the device started; another process
  // gets its process id and no file, whatever it declared.
  wire::MessageSenderFields from{sender ? sender->processId : 0,
                                 sender && sender->started ? sender->image : std::u16string()};
  if (isSend)
    core_.SendEvent(*owner, wire::DeliverSendEvent{sendId, message, from});
  else
    core_.SendEvent(*owner, wire::DeliverPostEvent{message, from});
  return true;
}

void WindowServer::DeliverToStandIn(const std::string& senderName, uint32_t hwnd, bool isSend, uint32_t msg,
                                    uint32_t wParam, int32_t lParam) {
  auto w = windows_.find(hwnd);
  if (w == windows_.end()) return;
  char line[96];
  std::snprintf(line, sizeof line, "%s 0x%04X 0x%X 0x%X", isSend ? "send" : "post", msg, wParam,
                static_cast<uint32_t>(lParam));
  w->second.received.push_back(std::string(line) + " from " + senderName);
  if (auto it = standIns_.find(hwnd); it != standIns_.end()) it->second(msg, wParam, lParam);
}

bool WindowServer::Post(Session* sender, uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam,
                        uint32_t* error) {
  Window* w = Find(hwnd);
  JournalEntry e;
  e.tick = core_.Tick();
  e.from = SenderName(sender);
  e.message = msg;
  e.wParam = wParam;
  e.lParam = lParam;
  e.hasMessage = true;
  if (!w) {
    e.kind = "drop";
    char h[16];
    std::snprintf(h, sizeof h, "0x%X", hwnd);
    e.to = h;
    core_.journal().Add(e);
    *error = 1400;
    return false;
  }
  e.kind = "post";
  e.to = Describe(hwnd);
  core_.journal().Add(e);
  Deliver(sender, *w, 0, false, msg, wParam, lParam);
  if (msg == static_cast<uint32_t>(WindowMessage::Close)) CloseMessageBox(hwnd);
  *error = 0;
  return true;
}

void WindowServer::CloseMessageBox(uint32_t hwnd) {
  // A message box closes on WM_CLOSE as its Cancel button would, or as OK when OK is its
  // only button; a box without either (Yes/No, Abort/Retry/Ignore) stays open.
  for (const auto& b : boxes_) {
    if (b.hwnd != hwnd || !b.open) continue;
    using wire::MessageBoxType;
    switch (static_cast<MessageBoxType>(b.flags & wire::kMessageBoxTypeMask)) {
      case MessageBoxType::Ok: AnswerMessageBox(b.id, wire::MessageBoxButton::Ok); break;
      case MessageBoxType::OkCancel:
      case MessageBoxType::YesNoCancel:
      case MessageBoxType::RetryCancel: AnswerMessageBox(b.id, wire::MessageBoxButton::Cancel); break;
      default: break;
    }
    return;
  }
}

void WindowServer::Send(Session& sender, uint32_t seq, uint32_t hwnd, uint32_t msg, uint32_t wParam, int32_t lParam) {
  Window* w = Find(hwnd);
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = w ? "send" : "drop";
  e.from = SenderName(&sender);
  e.to = w ? Describe(hwnd) : "?";
  e.message = msg;
  e.wParam = wParam;
  e.lParam = lParam;
  e.hasMessage = true;
  core_.journal().Add(e);
  auto answerZero = [&] { core_.Reply(sender, seq, wire::SendAnswer{0}); };
  if (!w) return answerZero();
  uint32_t id = nextSendId_++;
  if (!Deliver(&sender, *w, id, true, msg, wParam, lParam)) return answerZero();
  pendingSends_[id] = {sender.processId, seq, w->process};
}

void WindowServer::SendResult(Session& from, uint32_t sendId, int32_t result) {
  auto it = pendingSends_.find(sendId);
  if (it == pendingSends_.end() || it->second.targetProcess != from.processId) return;
  PendingSend p = it->second;
  pendingSends_.erase(it);
  Session* caller = core_.SessionOf(p.callerProcess);
  if (!caller) return;
  core_.Reply(*caller, p.callerSeq, wire::SendAnswer{result});
}

MessageBoxRecord* WindowServer::FrontBox() {
  for (auto& b : boxes_)
    if (b.open && b.hwnd == foreground_) return &b;
  return nullptr;
}

// A box in front takes the finger as a phone's dialog does: lifted over a button, that
// button answers it.
bool WindowServer::BoxTouch(MessageBoxRecord& box, WindowMessage msg, int32_t x, int32_t y) {
  wire::MessageBoxButton button;
  if (msg == WindowMessage::LeftButtonUp && boxHitTest_ && boxHitTest_(box, x, y, &button))
    AnswerMessageBox(box.id, button);
  return true;
}

// Return answers a box in front with its default button; Esc (the back key) with Cancel
// where it has one, and a box of one OK button with OK. Other keys stay with the box.
bool WindowServer::BoxKey(MessageBoxRecord& box, uint32_t vk, bool down) {
  if (!down) return true;
  using B = wire::MessageBoxButton;
  uint32_t type = box.flags & wire::kMessageBoxTypeMask;
  if (vk == 0x0D) {
    AnswerMessageBox(box.id, wire::DefaultButton(box.flags));
  } else if (vk == 0x1B) {
    bool hasCancel = type == 1 || type == 3 || type == 5;
    if (hasCancel) AnswerMessageBox(box.id, B::Cancel);
    else if (type == 0) AnswerMessageBox(box.id, B::Ok);
  }
  return true;
}

bool WindowServer::Touch(WindowMessage msg, int32_t x, int32_t y) {
  if (MessageBoxRecord* box = FrontBox()) return BoxTouch(*box, msg, x, y);
  Window* w = Find(foreground_);
  if (!w) return false;
  int32_t lParam = static_cast<int32_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
  uint32_t wParam = msg == WindowMessage::LeftButtonUp ? 0 : wire::kLeftButtonDown;
  return Deliver(nullptr, *w, 0, false, static_cast<uint32_t>(msg), wParam, lParam) || w->stub;
}

bool WindowServer::Key(uint32_t vk, bool down, bool injected) {
  if (keyHook_ && keyHook_(vk, down, injected)) return true;
  return RouteKey(vk, down);
}

bool WindowServer::RouteKey(uint32_t vk, bool down) {
  Window* fg = Find(foreground_);
  // No program takes the power key: it always acts on the phone, with or without a window.
  using wire::SystemKey;
  auto is = [vk](SystemKey key) { return vk == static_cast<uint32_t>(key); };
  bool powerKey = is(SystemKey::Power);
  if (!fg && !powerKey) return false;
  if (MessageBoxRecord* box = FrontBox(); box && !powerKey) return BoxKey(*box, vk, down);
  bool captured = fg && std::find(keyCapture_.begin(), keyCapture_.end(), fg->process) != keyCapture_.end();
  bool systemKey = is(SystemKey::Talk) || is(SystemKey::End) || is(SystemKey::VolumeUp) || is(SystemKey::VolumeDown) ||
                   is(SystemKey::Home);
  if (powerKey || (systemKey && !captured)) {
    // Without capture the phone acts on its own keys; the areas that play those actions hook in here.
    JournalEntry e;
    e.tick = core_.Tick();
    e.kind = "key-system";
    char t[32];
    std::snprintf(t, sizeof t, "vk=0x%02X %s", vk, down ? "down" : "up");
    e.text = t;
    core_.journal().Add(e);
    if (systemKeyHandler_) systemKeyHandler_(vk, down);
    for (auto& observer : systemKeyObservers_) observer(vk, down);
    return true;
  }
  // Keys go to the focus window when it belongs to the foreground process, else to the foreground window.
  Window* target = fg;
  if (Window* f = Find(focus_); f && f->process == fg->process) target = f;
  int32_t lParam = static_cast<int32_t>(down ? wire::kKeyPressed : wire::kKeyReleased);
  WindowMessage msg = down ? WindowMessage::KeyDown : WindowMessage::KeyUp;
  return Deliver(nullptr, *target, 0, false, static_cast<uint32_t>(msg), vk, lParam) || target->stub;
}

bool WindowServer::ImeKey(uint32_t vk, bool down) {
  imeKey_ = vk;
  return Key(static_cast<uint32_t>(wire::SystemKey::ProcessKey), down);
}

void WindowServer::SetKeyCapture(uint32_t process, bool on) {
  keyCapture_.erase(std::remove(keyCapture_.begin(), keyCapture_.end(), process), keyCapture_.end());
  if (on) keyCapture_.push_back(process);
}

MessageBoxRecord& WindowServer::OpenMessageBox(Session& owner, uint32_t ownerHwnd, const std::u16string& text,
                                               const std::u16string& caption, uint32_t flags) {
  MessageBoxRecord box;
  box.id = nextBoxId_++;
  box.process = owner.processId;
  box.text = text;
  box.caption = caption;
  box.flags = flags;
  box.hwnd = CreateStub(u"Dialog", caption, kExStyleTopmost, true);
  windows_[box.hwnd].process = 0;
  Activate(box.hwnd);
  JournalEntry e;
  e.tick = core_.Tick();
  e.kind = "msgbox";
  e.from = SenderName(&owner);
  e.to = Describe(box.hwnd);
  e.text = "\"" + base::Utf16ToUtf8(text) + "\"";
  core_.journal().Add(e);
  boxes_.push_back(box);
  (void)ownerHwnd;
  return boxes_.back();
}

bool WindowServer::AnswerMessageBox(uint32_t id, wire::MessageBoxButton button) {
  for (auto& b : boxes_) {
    if (b.id != id || !b.open) continue;
    b.open = false;
    b.answer = button;
    Destroy(b.hwnd);
    if (boxObserver_) boxObserver_(b, false);
    if (Session* s = core_.SessionOf(b.process)) core_.SendEvent(*s, wire::MessageBoxDoneEvent{id, button});
    return true;
  }
  return false;
}

void WindowServer::ProcessEnded(uint32_t process) {
  std::vector<uint32_t> gone;
  for (auto& [h, w] : windows_)
    // The device's own windows (process 0) stay; a stand-in program's go with it.
    if (w.process == process && (process != 0 || !w.stub)) gone.push_back(h);
  for (uint32_t h : gone) Destroy(h);
  keyCapture_.erase(std::remove(keyCapture_.begin(), keyCapture_.end(), process), keyCapture_.end());
  // Sends waiting on the ended process are answered with 0; its own sends are forgotten.
  for (auto it = pendingSends_.begin(); it != pendingSends_.end();) {
    if (it->second.targetProcess == process) {
      if (Session* caller = core_.SessionOf(it->second.callerProcess))
        core_.Reply(*caller, it->second.callerSeq, wire::SendAnswer{0});
      it = pendingSends_.erase(it);
    } else if (it->second.callerProcess == process) {
      it = pendingSends_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& b : boxes_)
    if (b.process == process && b.open) {
      b.open = false;
      Destroy(b.hwnd);
      if (boxObserver_) boxObserver_(b, false);
    }
}

}  // namespace device
