// Window classes, window creation and destruction, and the window queries and
// changes that the device's window server answers.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "platform/device_link.h"
#include "platform/errors.h"
#include "platform/threads.h"
#include "platform/utf.h"
#include "platform/window_local.h"

namespace platform {
namespace {

// Keeps this process's window classes and local windows in tables, and asks the device for what it
// alone knows, such as titles, rectangles, focus and the window list. A new window gets its id
// from the device, is entered in the local table and then receives WM_CREATE. Events from the
// device run the other way: a handler decodes one, finds the window and puts the message in its
// thread's queue. One mutex, g_mutex, guards the class and window tables and the early and gone
// records. It is released before a queue's lock is taken, because SendMessageW looks up windows
// while holding a queue's lock.
struct ClassRecord {
  WNDCLASSW wc;
  std::u16string name;
};

std::mutex g_mutex;  // classes and local windows
// Keyed by the case-folded class name. The map is allocated once and not freed, so a thread still
// running at process exit cannot meet a destroyed map; the other tables here do the same.
std::map<std::u16string, ClassRecord>& Classes() {
  static auto* c = new std::map<std::u16string, ClassRecord>();
  return *c;
}
std::unordered_map<uint32_t, std::shared_ptr<LocalWindow>>& Windows() {
  static auto* w = new std::unordered_map<uint32_t, std::shared_ptr<LocalWindow>>();
  return *w;
}
// Advanced under g_mutex by a successful registration: the first class gets 0xC000, the second
// 0xC001. Unregistering gives no number back.
ATOM g_nextAtom = 0xC000;

// Messages the device delivered to a window of this process before CreateWindowExW had
// registered it locally: the window is known to the other programs as soon as the device
// made it, so a post can overtake the creating thread. They wait here, under g_mutex, and
// are queued when the window is added. Windows already destroyed here are remembered, so a
// late message for one is dropped (a send answered 0) instead of waiting forever.
struct EarlyMessages {
  std::vector<QueuedMessage> posted;
  std::vector<SentMessage> sent;
};
std::unordered_map<uint32_t, EarlyMessages>& Early() {
  static auto* e = new std::unordered_map<uint32_t, EarlyMessages>();
  return *e;
}
// Ids enter in RemoveLocalWindow, under the same lock that takes them out of Windows().
std::unordered_set<uint32_t>& Gone() {
  static auto* g = new std::unordered_set<uint32_t>();
  return *g;
}
// Posts and sends are counted separately. A full send list keeps what it has, and the new send is
// answered 0.
constexpr size_t kMaxEarlyMessages = 256;  // per window; beyond it the oldest post is dropped

std::mutex g_boxMutex;
// Created by whichever comes first, the device's answer or the waiting thread's registration. The
// weak pointer keeps a box from holding the queue of a finished thread alive.
struct BoxWait {
  bool answered = false;
  int button = 0;
  std::weak_ptr<ThreadQueue> waiter;
};
std::map<uint32_t, BoxWait>& Boxes() {
  static auto* b = new std::map<uint32_t, BoxWait>();
  return *b;
}

// A string built from a null pointer is undefined behaviour, so null becomes empty here. Callers
// that must tell the two apart send a flag beside it.
std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

struct WindowInfo {
  bool ok = false;
  std::u16string className, title;
  uint32_t process = 0, thread = 0, style = 0, exStyle = 0;
  RECT rect{};
  bool visible = false, enabled = false;
};

// One round trip to the device. The reads must follow the order in which the reply is laid out.
// Callers test ok before relying on the other fields.
WindowInfo QueryWindow(HWND hwnd) {
  WindowInfo info;
  if (!hwnd) return info;
  wire::WireWriter w;
  w.u32(HwndToId(hwnd));
  std::vector<uint8_t> reply;
  if (!link::Call(wire::Op::GetWindowInfo, w, &reply)) return info;
  wire::WireReader in(reply);
  info.ok = in.u8() != 0;
  info.className = in.str16();
  info.title = in.str16();
  info.process = in.u32();
  info.thread = in.u32();
  info.style = in.u32();
  info.exStyle = in.u32();
  info.rect.left = in.i32();
  info.rect.top = in.i32();
  info.rect.right = in.i32();
  info.rect.bottom = in.i32();
  info.visible = in.u8() != 0;
  info.enabled = in.u8() != 0;
  // A reply that ends early may already have filled some fields, so ok is withdrawn once, after
  // the last read.
  if (in.failed()) info.ok = false;
  return info;
}

// A failed call or a reply under four bytes gives the fallback. With the default of 0, callers
// cannot tell that from a device that answered 0.
uint32_t CallU32(wire::Op op, const wire::WireWriter& w, uint32_t fallback = 0) {
  std::vector<uint8_t> reply;
  if (!link::Call(op, w, &reply) || reply.size() < 4) return fallback;
  wire::WireReader in(reply);
  return in.u32();
}

uint8_t CallU8(wire::Op op, const wire::WireWriter& w) {
  std::vector<uint8_t> reply;
  if (!link::Call(op, w, &reply) || reply.empty()) return 0;
  return reply[0];
}

// The push happens under the queue's own mutex, which the waiting thread holds while it tests its
// condition, so the wake-up cannot fall between its test and its sleep.
void QueueTo(const std::shared_ptr<LocalWindow>& w, QueuedMessage m) {
  std::lock_guard<std::mutex> g(w->queue->m);
  w->queue->posted.push_back(std::move(m));
  w->queue->cv.notify_all();
}

// Sent messages have their own list because HandleSentMessages runs them ahead of posted ones,
// even while the receiving thread is itself blocked in SendMessageW.
void SendTo(const std::shared_ptr<LocalWindow>& w, SentMessage s) {
  std::lock_guard<std::mutex> g(w->queue->m);
  w->queue->sent.push_back(std::move(s));
  w->queue->cv.notify_all();
}

// The sender in the other process loops in SendMessageW until a result comes, so a send that
// cannot be delivered still needs one. Id 0 means no result is owed to the device.
void AnswerUnknownSend(uint32_t sendId) {
  if (!sendId) return;
  wire::WireWriter w;
  w.u32(sendId).i32(0);
  link::SendOneWay(wire::Op::SendResult, w);
}

// A message from the device for a window of this process: queued to it, kept until it is
// registered, or dropped when it was destroyed.
void DeliverToLocalWindow(QueuedMessage m) {
  std::shared_ptr<LocalWindow> w;
  {
    // The lookup and the store into Early() share one lock with AddLocalWindow. A message
    // therefore either finds the window or lands in the list that AddLocalWindow is about to
    // collect.
    std::lock_guard<std::mutex> g(g_mutex);
    uint32_t id = HwndToId(m.hwnd);
    auto it = Windows().find(id);
    if (it != Windows().end()) {
      w = it->second;
    } else {
      if (Gone().count(id)) return;
      auto& posted = Early()[id].posted;
      // With 256 posts held, the next one pushes out the first, and the count stays at 256.
      if (posted.size() >= kMaxEarlyMessages) posted.erase(posted.begin());
      posted.push_back(std::move(m));
      return;
    }
  }
  QueueTo(w, std::move(m));
}

// The same routing for a send, except that it is not dropped silently: if the window is gone or
// its early list is full, w stays null and the sender gets 0.
void DeliverToLocalWindow(SentMessage s) {
  std::shared_ptr<LocalWindow> w;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    uint32_t id = HwndToId(s.hwnd);
    auto it = Windows().find(id);
    if (it != Windows().end()) {
      w = it->second;
    } else if (!Gone().count(id) && Early()[id].sent.size() < kMaxEarlyMessages) {
      Early()[id].sent.push_back(std::move(s));
      return;
    }
  }
  // The message was moved from only on the path that returned above, so sendId is still intact
  // here.
  if (w) SendTo(w, std::move(s));
  else AnswerUnknownSend(s.sendId);
}

}  // namespace

// The returned pointer shares ownership, so the record stays valid for the caller even if another
// thread removes the window meanwhile.
std::shared_ptr<LocalWindow> FindLocalWindow(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Windows().find(HwndToId(hwnd));
  return it == Windows().end() ? nullptr : it->second;
}

// The window's queue must be set before this call: early messages go straight into it, and other
// threads can find the window as soon as it is in the table.
void AddLocalWindow(std::shared_ptr<LocalWindow> window) {
  EarlyMessages early;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    uint32_t id = HwndToId(window->hwnd);
    Windows()[id] = window;
    auto it = Early().find(id);
    if (it != Early().end()) {
      early = std::move(it->second);
      Early().erase(it);
    }
  }
  for (auto& m : early.posted) QueueTo(window, std::move(m));
  for (auto& s : early.sent) SendTo(window, std::move(s));
}

void RemoveLocalWindow(HWND hwnd) {
  // Declared before the lock so that it is destroyed after it: if this is the last reference, the
  // window is freed with g_mutex already released.
  std::shared_ptr<LocalWindow> keep;
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Windows().find(HwndToId(hwnd));
  if (it == Windows().end()) return;
  keep = it->second;
  Windows().erase(it);
  Gone().insert(HwndToId(hwnd));
}

// Returns shared pointers in no particular order, so the caller can walk the windows and run code
// on them without holding g_mutex.
std::vector<std::shared_ptr<LocalWindow>> LocalWindowsOfThread(DWORD thread) {
  std::vector<std::shared_ptr<LocalWindow>> out;
  std::lock_guard<std::mutex> g(g_mutex);
  for (auto& [id, w] : Windows())
    if (w->thread == thread) out.push_back(w);
  return out;
}

// Timers of all windows of a thread share one map in its queue, hence the key of window id and
// timer id. The period is written only when the timer exists, and periodMs may be null.
bool TimerRuns(HWND hwnd, UINT_PTR id, UINT* periodMs) {
  auto w = FindLocalWindow(hwnd);
  if (!w || !w->queue) return false;
  std::lock_guard<std::mutex> g(w->queue->m);
  auto it = w->queue->timers.find({HwndToId(hwnd), id});
  if (it == w->queue->timers.end()) return false;
  if (periodMs) *periodMs = it->second.period;
  return true;
}

// Must run before the device is asked for a window, since messages for it can arrive at once.
// Concurrent first callers wait until the handlers are in place.
void EnsureWindowEventsRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    link::SetEventHandler(wire::Op::DeliverPost, [](wire::WireReader& in) {
      QueuedMessage m;
      m.hwnd = IdToHwnd(in.u32());
      m.message = in.u32();
      m.wParam = in.u32();
      m.lParam = in.i32();
      m.sender.process = in.u32();
      m.sender.image = in.str16();
      // The time is that of arrival in this process; the event itself carries none.
      m.time = GetTickCount();
      if (in.failed()) return;
      DeliverToLocalWindow(std::move(m));
    });
    link::SetEventHandler(wire::Op::DeliverSend, [](wire::WireReader& in) {
      SentMessage s;
      s.sendId = in.u32();
      s.hwnd = IdToHwnd(in.u32());
      s.message = in.u32();
      s.wParam = in.u32();
      s.lParam = in.i32();
      s.sender.process = in.u32();
      s.sender.image = in.str16();
      if (in.failed()) return;
      DeliverToLocalWindow(std::move(s));
    });
    // The phone's clock jumped: every thread waiting for a timer recomputes its wait.
    link::SetEventHandler(wire::Op::ClockMoved, [](wire::WireReader&) {
      // The queues are collected under the lock and woken after it. A thread with three windows
      // appears three times and is simply woken again.
      std::vector<std::shared_ptr<ThreadQueue>> queues;
      {
        std::lock_guard<std::mutex> g(g_mutex);
        for (auto& [id, w] : Windows())
          if (w->queue) queues.push_back(w->queue);
      }
      for (auto& q : queues) q->Wake();
    });
    link::SetEventHandler(wire::Op::MessageBoxDone, [](wire::WireReader& in) {
      uint32_t id = in.u32();
      int32_t button = in.i32();
      if (in.failed()) return;
      std::shared_ptr<ThreadQueue> waiter;
      {
        std::lock_guard<std::mutex> g(g_boxMutex);
        // Creates the entry if the answer beats RegisterMessageBoxWait. There is then no waiter to
        // wake, but the waiting loop checks for an answer before it first sleeps.
        BoxWait& b = Boxes()[id];
        b.answered = true;
        b.button = button;
        waiter = b.waiter.lock();
      }
      if (waiter) waiter->Wake();
    });
  });
}

void RegisterMessageBoxWait(uint32_t id) {
  std::lock_guard<std::mutex> g(g_boxMutex);
  Boxes()[id].waiter = CurrentQueue();  // the answer may already be there
}

// An answer can be collected once: success erases the entry, and a second call with the same id
// returns false. While there is no answer, *button is left alone.
bool MessageBoxAnswered(uint32_t id, int* button) {
  std::lock_guard<std::mutex> g(g_boxMutex);
  auto it = Boxes().find(id);
  if (it == Boxes().end() || !it->second.answered) return false;
  *button = it->second.button;
  Boxes().erase(it);
  return true;
}

}  // namespace platform

using platform::FindLocalWindow;
using platform::QueryWindow;

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string name = wc->lpszClassName;
  // Names that differ only in case collide, so "Main" and "MAIN" are one class. The spelling given
  // here is kept in the record and is what the device receives.
  std::u16string key = platform::FoldLower(name);
  std::lock_guard<std::mutex> g(platform::g_mutex);
  if (platform::Classes().count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  platform::ClassRecord r{*wc, name};
  // These strings belong to the caller and may not outlive the call; the record holds its own copy
  // of the name.
  r.wc.lpszClassName = nullptr;
  r.wc.lpszMenuName = nullptr;
  platform::Classes()[key] = r;
  return platform::g_nextAtom++;
}

// Windows already created from the class keep working, because each took its procedure and class
// name at creation.
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (!className) return FALSE;
  std::lock_guard<std::mutex> g(platform::g_mutex);
  return platform::Classes().erase(platform::FoldLower(className)) ? TRUE : FALSE;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  platform::EnsureWindowEventsRegistered();
  platform::ClassRecord cls;
  {
    std::lock_guard<std::mutex> g(platform::g_mutex);
    auto it = platform::Classes().find(platform::FoldLower(platform::Str(className)));
    if (it == platform::Classes().end()) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    // A copy lets the lock go before the device call and WM_CREATE. The procedure may itself
    // register classes or create windows, which would lock g_mutex again.
    cls = it->second;
  }
  // Each default is replaced on its own: x left to default with a width of 240 becomes 0 and 240,
  // both for the device and in the CREATESTRUCTW.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 0;
  if (height == CW_USEDEFAULT) height = 0;
  // The calling thread becomes the owner: its queue receives the window's messages, and its id
  // goes to the device.
  auto queue = platform::CurrentQueue();
  wire::WireWriter w;
  w.str16(cls.name).str16(platform::Str(windowName)).u32(style).u32(exStyle);
  w.i32(x).i32(y).i32(width).i32(height).u32(HwndToId(parent)).u32(queue->threadId);
  uint32_t id = platform::CallU32(wire::Op::CreateWindow, w);
  if (!id) {
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  auto local = std::make_shared<platform::LocalWindow>();
  local->hwnd = IdToHwnd(id);
  local->proc = cls.wc.lpfnWndProc;
  local->thread = queue->threadId;
  local->queue = queue;
  local->className = cls.name;
  // Comes before WM_CREATE so that the procedure can already use its handle for calls that need a
  // local window, such as SetTimer or storing user data.
  platform::AddLocalWindow(local);
  // WM_CREATE runs inside this call, as on the phone.
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // The structure lives on this stack frame, so the procedure must copy what it wants to keep
  // beyond WM_CREATE.
  LRESULT r = platform::CallLocalProcedure(*local, WM_CREATE, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(&cs)),
                                           platform::CurrentMessageSender());
  // The procedure refused the window. By now both the device and the local table have it, so it
  // goes through the full destruction, WM_DESTROY included.
  if (r == -1) {
    DestroyWindow(local->hwnd);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(local->hwnd, SW_SHOW);
  return local->hwnd;
}

// The shared pointer keeps the record alive to the end, even after it has left the table.
BOOL DestroyWindow(HWND hwnd) {
  auto w = FindLocalWindow(hwnd);
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Set before the procedure runs: a nested DestroyWindow from its WM_DESTROY then fails with an
  // invalid handle instead of recursing.
  w->destroying = true;
  platform::CallLocalProcedure(*w, WM_DESTROY, 0, 0, platform::CurrentMessageSender());
  {
    std::lock_guard<std::mutex> g(w->queue->m);
    // The queue belongs to the thread and outlives the window, so a timer left in it would go on
    // producing WM_TIMER for a dead handle. Sends still waiting may stay: HandleSentMessages finds
    // no window and answers 0.
    for (auto it = w->queue->timers.begin(); it != w->queue->timers.end();)
      it = it->first.first == HwndToId(hwnd) ? w->queue->timers.erase(it) : std::next(it);
    std::erase_if(w->queue->posted, [hwnd](const platform::QueuedMessage& m) { return m.hwnd == hwnd; });
  }
  // Done before the device is told, so a message arriving during that call is dropped or answered
  // 0.
  platform::RemoveLocalWindow(hwnd);
  wire::WireWriter out;
  out.u32(HwndToId(hwnd));
  platform::CallU8(wire::Op::DestroyWindow, out);
  return TRUE;
}

// Unhandled messages give 0, which for WM_CREATE lets the creation go on. WM_CLOSE destroys the
// window but posts no quit message; that is left to the program.
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      ValidateRect(hwnd, nullptr);
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

// Null means "any" and differs from an empty string, though Str makes both empty, so a flag byte
// goes before each. A null class with the name "Home" is sent as 0, "", 1, "Home".
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  wire::WireWriter w;
  w.u8(className ? 1 : 0).str16(platform::Str(className)).u8(windowName ? 1 : 0).str16(platform::Str(windowName));
  return IdToHwnd(platform::CallU32(wire::Op::FindWindow, w));
}

BOOL IsWindow(HWND hwnd) { return QueryWindow(hwnd).ok ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) {
  auto i = QueryWindow(hwnd);
  // ok is needed as well: a reply cut off just after the visible byte leaves visible set.
  return i.ok && i.visible ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
  auto i = QueryWindow(hwnd);
  return i.ok && i.enabled ? TRUE : FALSE;
}

// count includes the terminator: a title of 10 characters with count 5 copies 4, ends with a zero
// and returns 4. With count 1 the buffer becomes empty; with 0 or less it is untouched.
static int CopyOut(const std::u16string& s, LPWSTR buffer, int count) {
  if (!buffer || count <= 0) return 0;
  int n = std::min(static_cast<int>(s.size()), count - 1);
  std::copy(s.begin(), s.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int count) {
  auto i = QueryWindow(hwnd);
  if (!i.ok) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyOut(i.className, buffer, count);
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count) {
  auto i = QueryWindow(hwnd);
  if (!i.ok) {
    // The caller gets an empty string on failure, whereas GetClassNameW leaves its buffer as it
    // was.
    if (buffer && count > 0) buffer[0] = 0;
    return 0;
  }
  return CopyOut(i.title, buffer, count);
}

// Counts UTF-16 units without the terminator, so a buffer for GetWindowTextW needs one more.
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(QueryWindow(hwnd).title.size()); }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd)).str16(platform::Str(text));
  return platform::CallU8(wire::Op::SetWindowText, w) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto i = QueryWindow(hwnd);
  if (processId) *processId = i.ok ? i.process : 0;
  return i.ok ? i.thread : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<uint8_t> reply;
  if (!proc || !platform::link::Call(wire::Op::EnumWindows, wire::WireWriter(), &reply)) return FALSE;
  wire::WireReader in(reply);
  uint32_t n = in.u32();
  std::vector<HWND> all;
  // The list is read completely before the first callback, so a callback may create or destroy
  // windows without disturbing the walk. A count larger than the reply ends when the reader fails.
  for (uint32_t i = 0; i < n && !in.failed(); ++i) all.push_back(IdToHwnd(in.u32()));
  for (HWND h : all)
    if (!proc(h, lParam)) break;
  return TRUE;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::EnumWindows, wire::WireWriter(), &reply)) return nullptr;
  wire::WireReader in(reply);
  uint32_t n = in.u32();
  std::vector<uint32_t> all;
  for (uint32_t i = 0; i < n && !in.failed(); ++i) all.push_back(in.u32());
  if (all.empty()) return nullptr;
  // Steps through the device's list in its order. With windows 5, 8, 9 and hwnd 8, next is 9 and
  // previous is 5; after 9 or before 5 comes null, as for a handle not in the list.
  auto it = std::find(all.begin(), all.end(), HwndToId(hwnd));
  switch (cmd) {
    case GW_HWNDFIRST:
      return IdToHwnd(all.front());
    case GW_HWNDLAST:
      return IdToHwnd(all.back());
    case GW_HWNDNEXT:
      return it == all.end() || it + 1 == all.end() ? nullptr : IdToHwnd(*(it + 1));
    case GW_HWNDPREV:
      return it == all.end() || it == all.begin() ? nullptr : IdToHwnd(*(it - 1));
    default:
      return nullptr;  // only the device's stand-ins have children
  }
}

HWND GetDesktopWindow() { return FindWindowW(u"Desktop", nullptr); }
HWND GetParent(HWND) { return nullptr; }

BOOL ShowWindow(HWND hwnd, int cmd) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd)).i32(cmd);
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::ShowWindow, w, &reply) || reply.empty()) return FALSE;
  // Marks a shown window for WM_PAINT, which TakeMessage produces from this flag. A window of
  // another process has no local record and is left to its owner.
  if (cmd != SW_HIDE && cmd != SW_MINIMIZE)
    if (auto l = FindLocalWindow(hwnd)) l->invalid = true;
  return reply[0] ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND) { return TRUE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd)).u8(enable ? 1 : 0);
  return platform::CallU8(wire::Op::EnableWindow, w) ? TRUE : FALSE;
}

HWND SetForegroundWindow(HWND hwnd) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd));
  return platform::CallU8(wire::Op::SetForeground, w) ? hwnd : nullptr;
}

HWND GetForegroundWindow() { return IdToHwnd(platform::CallU32(wire::Op::GetForeground, wire::WireWriter())); }

HWND SetFocus(HWND hwnd) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd));
  return IdToHwnd(platform::CallU32(wire::Op::SetFocus, w));
}

HWND GetFocus() { return IdToHwnd(platform::CallU32(wire::Op::GetFocus, wire::WireWriter())); }
HWND SetActiveWindow(HWND hwnd) { return SetForegroundWindow(hwnd); }
HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL BringWindowToTop(HWND hwnd) {
  // The zeros are placeholders: the flags tell the device to keep position and size, so only the
  // stacking order changes.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto i = QueryWindow(hwnd);
  if (!i.ok || !rect) return FALSE;
  *rect = i.rect;
  return TRUE;
}

// The client area is the whole window moved to the origin, with no border taken off: {10, 20, 250,
// 340} gives {0, 0, 240, 320}.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto i = QueryWindow(hwnd);
  if (!i.ok || !rect) return FALSE;
  *rect = {0, 0, i.rect.right - i.rect.left, i.rect.bottom - i.rect.top};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd)).u32(HwndToId(insertAfter)).i32(x).i32(y).i32(cx).i32(cy).u32(flags);
  return platform::CallU8(wire::Op::SetWindowPos, w) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // The null insertAfter has no effect because SWP_NOZORDER is set.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG GetWindowLongW(HWND hwnd, int index) {
  if (index == GWL_WNDPROC || index == GWL_USERDATA) {
    auto l = FindLocalWindow(hwnd);
    if (!l) return 0;
    return index == GWL_USERDATA ? l->userData : 0;
  }
  auto i = QueryWindow(hwnd);
  if (!i.ok) return 0;
  return static_cast<LONG>(index == GWL_EXSTYLE ? i.exStyle : index == GWL_STYLE ? i.style : 0);
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  // User data stays in this process and is not sent to the device, so it works for local windows
  // alone. A return of 0 can mean either no such window or an old value of 0.
  if (index == GWL_USERDATA) {
    auto l = FindLocalWindow(hwnd);
    if (!l) return 0;
    LONG old = l->userData;
    l->userData = value;
    return old;
  }
  wire::WireWriter w;
  w.u32(HwndToId(hwnd)).i32(index).i32(value);
  return static_cast<LONG>(platform::CallU32(wire::Op::SetWindowLong, w));
}

BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  auto l = FindLocalWindow(hwnd);
  if (!l) return FALSE;
  // One flag covers the whole window, so several calls before the next paint lead to a single
  // WM_PAINT. It is set before the wake, as the wait itself does not look at it and the woken
  // thread must find it.
  l->invalid = true;
  l->queue->Wake();
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
  auto l = FindLocalWindow(hwnd);
  if (!l) return FALSE;
  l->invalid = false;
  return TRUE;
}

// The same token that CurrentQueue stores as threadId, so the result can be passed to
// PostThreadMessageW.
DWORD GetCurrentThreadId() { return platform::threads::CurrentThreadToken(); }
DWORD GetCurrentProcessId() { return platform::link::ProcessId(); }
