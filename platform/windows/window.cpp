// Window classes, window creation and destruction, and the window queries and
// changes that the device's window server answers.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files/folder_notify.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/threads.h"
#include "platform/link/device_link.h"
#include "platform/text/utf.h"
#include "platform/time/clock.h"
#include "platform/windows/local_windows.h"
#include "platform/windows/window_interception.h"

namespace platform {
namespace {

// Implements the Win32 window calls by splitting each window in two: title, rectangle, styles,
// visibility and z-order are asked of the device over the link, while the procedure, user data,
// paint flag and queue stay in this process. CreateWindowExW looks up the class, has the device
// make the window, registers the local half and then runs WM_CREATE; DestroyWindow undoes this in
// the opposite direction. Messages from the device enter through the link handlers and land in the
// queue of the window's thread, or wait until the window is registered. The class and window
// tables share g_mutex, message boxes have their own lock, and neither is held while a queue is
// locked for pushing or waking.
struct ClassRecord {
  WNDCLASSW wc;
  // The spelling given at registration, which is what the device and GetClassNameW get to see; the
  // map key is the lower-cased form.
  std::u16string name;
};

// Held only for table lookups and edits. Window procedures, device requests and queue pushes
// happen after it is released, so a procedure may call back into these functions without
// deadlocking.
std::mutex g_mutex;  // classes and local windows
std::map<std::u16string, ClassRecord>& Classes() {
  // Allocated once and never freed, like the other tables here, so a thread still running while
  // the process exits cannot touch a destroyed map.
  static auto* c = new std::map<std::u16string, ClassRecord>();
  return *c;
}
std::unordered_map<uint32_t, std::shared_ptr<LocalWindow>>& Windows() {
  static auto* w = new std::unordered_map<uint32_t, std::shared_ptr<LocalWindow>>();
  return *w;
}
// Read and advanced only under g_mutex, in RegisterClassW.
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
std::unordered_set<uint32_t>& Gone() {
  static auto* g = new std::unordered_set<uint32_t>();
  return *g;
}
constexpr size_t kMaxEarlyMessages = 256;  // per window; beyond it the oldest post is dropped

// Guards Boxes() alone, so message box answers do not contend with window lookups.
std::mutex g_boxMutex;
// One message box's answer and the thread waiting for it. Either half may be filled in first:
// whoever comes first creates the record, and it is erased when the answer is collected.
struct BoxWait {
  bool answered = false;
  int button = 0;
  // Weak, so a pending box does not keep the queue of a finished thread alive.
  std::weak_ptr<ThreadQueue> waiter;
};
std::map<uint32_t, BoxWait>& Boxes() {
  static auto* b = new std::map<uint32_t, BoxWait>();
  return *b;
}

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// What the device knows of a window; `found` false for no window (or no device).
wire::GetWindowInfoAnswer QueryWindow(HWND hwnd) {
  // A null handle is answered here as "not found", without a round trip to the device.
  if (!hwnd) return {};
  return link::Ask(wire::GetWindowInfoRequest{HwndToId(hwnd)});
}

RECT RectOf(const wire::WindowRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window handles of the device's z-order, front first.
std::vector<uint32_t> ZOrder() { return link::Ask(wire::EnumWindowsRequest{}).hwnds; }

// The caller must not hold the queue's mutex, which is taken here. Notifying under the lock means
// a waiting thread cannot miss the new message between its check and its wait.
void QueueTo(const std::shared_ptr<LocalWindow>& w, QueuedMessage m) {
  std::lock_guard<std::mutex> g(w->queue->m);
  w->queue->posted.push_back(std::move(m));
  w->queue->cv.notify_all();
}

void SendTo(const std::shared_ptr<LocalWindow>& w, SentMessage s) {
  std::lock_guard<std::mutex> g(w->queue->m);
  w->queue->sent.push_back(std::move(s));
  w->queue->cv.notify_all();
}

// Gives the sender a result of 0 when no procedure will run for its message. A sendId of 0 means
// nobody wants an answer, so nothing is told.
void AnswerUnknownSend(uint32_t sendId) {
  if (sendId) link::Tell(wire::SendResultNotice{sendId, 0});
}

MessageSender SenderOf(const wire::MessageSenderFields& sender) { return MessageSender{sender.process, sender.image}; }

// A message from the device for a window of this process: queued to it, kept until it is
// registered, or dropped when it was destroyed.
void DeliverToLocalWindow(QueuedMessage m) {
  std::shared_ptr<LocalWindow> w;
  {
    std::lock_guard<std::mutex> g(g_mutex);
    uint32_t id = HwndToId(m.hwnd);
    auto it = Windows().find(id);
    if (it != Windows().end()) {
      w = it->second;
    } else {
      // This check must come before Early()[id], which would create a waiting list that no window
      // ever collects.
      if (Gone().count(id)) return;
      auto& posted = Early()[id].posted;
      // At 256 waiting posts the front one is erased before the new one is added, so the list
      // stays at 256 and keeps the most recent posts.
      if (posted.size() >= kMaxEarlyMessages) posted.erase(posted.begin());
      posted.push_back(std::move(m));
      return;
    }
  }
  QueueTo(w, std::move(m));
}

// Same path as for posts, but a sent message cannot be dropped silently because its sender may be
// waiting. If the window is gone, or 256 sends already wait for it, this one is answered 0 and the
// earlier ones are kept.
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
  // The message is moved from only when it was stored or queued, so sendId is still intact in the
  // else branch.
  if (w) SendTo(w, std::move(s));
  else AnswerUnknownSend(s.sendId);
}

}  // namespace

// Returns null for windows of other processes as well as for unknown handles. The caller gets
// shared ownership, so the object outlives a concurrent RemoveLocalWindow.
std::shared_ptr<LocalWindow> FindLocalWindow(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Windows().find(HwndToId(hwnd));
  return it == Windows().end() ? nullptr : it->second;
}

// Registers the window and takes its early messages in one locked step, so no message can be put
// on the waiting list after that list was collected. Each list is then queued in its order of
// arrival.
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
  // Declared before the lock guard so that it is released after the mutex: if this is the last
  // reference, the window is destroyed outside g_mutex.
  std::shared_ptr<LocalWindow> keep;
  std::lock_guard<std::mutex> g(g_mutex);
  auto it = Windows().find(HwndToId(hwnd));
  if (it == Windows().end()) return;
  keep = it->second;
  Windows().erase(it);
  // Done under the same lock as the erase, so a message arriving now finds the window either
  // registered or gone, never merely unknown.
  Gone().insert(HwndToId(hwnd));
}

bool PostFromPhone(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = FindLocalWindow(hwnd);
  if (!w || !w->queue) return false;
  // The empty sender, process 0 with no image, marks the message as coming from the device itself.
  QueueTo(w, QueuedMessage{hwnd, msg, wParam, lParam, GetTickCount(), MessageSender{}});
  return true;
}

// Returns a snapshot in no particular order, since the table is unordered. The windows stay valid
// for the caller even if they are destroyed while it walks the list.
std::vector<std::shared_ptr<LocalWindow>> LocalWindowsOfThread(DWORD thread) {
  std::vector<std::shared_ptr<LocalWindow>> out;
  std::lock_guard<std::mutex> g(g_mutex);
  for (auto& [id, w] : Windows())
    if (w->thread == thread) out.push_back(w);
  return out;
}

bool TimerRuns(HWND hwnd, UINT_PTR id, UINT* periodMs) {
  auto w = FindLocalWindow(hwnd);
  if (!w || !w->queue) return false;
  // Timers belong to the thread's queue and are guarded by its mutex, not by g_mutex.
  std::lock_guard<std::mutex> g(w->queue->m);
  auto it = w->queue->timers.find({HwndToId(hwnd), id});
  if (it == w->queue->timers.end()) return false;
  if (periodMs) *periodMs = it->second.period;
  return true;
}

// Must run before the device is asked for a window, because messages for it can arrive before that
// request returns. Later calls do nothing.
void EnsureWindowEventsRegistered() {
  static std::once_flag once;
  std::call_once(once, [] {
    link::OnEvent<wire::DeliverPostEvent>([](const wire::DeliverPostEvent& e) {
      const wire::WindowMessageFields& m = e.message;
      DeliverToLocalWindow(
          QueuedMessage{IdToHwnd(m.hwnd), m.message, m.wParam, m.lParam, GetTickCount(), SenderOf(e.sender)});
    });
    link::OnEvent<wire::DeliverSendEvent>([](const wire::DeliverSendEvent& e) {
      const wire::WindowMessageFields& m = e.message;
      DeliverToLocalWindow(
          SentMessage{IdToHwnd(m.hwnd), m.message, m.wParam, m.lParam, SenderOf(e.sender), e.sendId, nullptr});
    });
    // The phone's clock jumped: every thread waiting for a timer recomputes its wait.
    link::OnEvent<wire::ClockMovedEvent>([](const wire::ClockMovedEvent&) {
      std::vector<std::shared_ptr<ThreadQueue>> queues;
      {
        std::lock_guard<std::mutex> g(g_mutex);
        for (auto& [id, w] : Windows())
          if (w->queue) queues.push_back(w->queue);
      }
      // Waking happens after g_mutex is released, because Wake takes each queue's own mutex.
      for (auto& q : queues) q->Wake();
    });
    link::OnEvent<wire::MessageBoxDoneEvent>([](const wire::MessageBoxDoneEvent& e) {
      std::shared_ptr<ThreadQueue> waiter;
      {
        std::lock_guard<std::mutex> g(g_boxMutex);
        // Creates the record when the answer arrives before RegisterMessageBoxWait. The waiter is
        // then empty, nobody is woken, and the answer stays here to be found.
        BoxWait& b = Boxes()[e.id];
        b.answered = true;
        b.button = static_cast<int>(e.button);
        waiter = b.waiter.lock();
      }
      if (waiter) waiter->Wake();
    });
  });
}

// Call on the thread that will wait. It only fills in the waiter and leaves an answer already
// stored untouched, so check MessageBoxAnswered before blocking: an earlier answer woke nobody.
void RegisterMessageBoxWait(uint32_t id) {
  std::lock_guard<std::mutex> g(g_boxMutex);
  Boxes()[id].waiter = CurrentQueue();  // the answer may already be there
}

// Hands out an answer once: success erases the record, so a second call for the same id returns
// false. `button` must not be null and is written only on success.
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
  // Class names compare without regard to case: after "Notes" is registered, "NOTES" folds to the
  // same key and is refused as a duplicate.
  std::u16string key = platform::FoldLower(name);
  std::lock_guard<std::mutex> g(platform::g_mutex);
  if (platform::Classes().count(key)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  platform::ClassRecord r{*wc, name};
  // These pointers belong to the caller and may not outlive this call, so the record drops them
  // and relies on its own copy of the name.
  r.wc.lpszClassName = nullptr;
  r.wc.lpszMenuName = nullptr;
  platform::Classes()[key] = r;
  return platform::g_nextAtom++;
}

// Windows already created keep working, because each holds its own copy of the procedure and class
// name.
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
    // Copied so that the lock can be released before the device request, and so that another
    // thread unregistering the class does no harm.
    cls = it->second;
  }
  // CW_USEDEFAULT is the smallest int, a marker and not a usable coordinate, so 0 is sent in its
  // place.
  if (x == CW_USEDEFAULT) x = 0;
  if (y == CW_USEDEFAULT) y = 0;
  if (width == CW_USEDEFAULT) width = 0;
  if (height == CW_USEDEFAULT) height = 0;
  // The creating thread owns the window: its queue receives the window's messages, and its id is
  // what the device records.
  auto queue = platform::CurrentQueue();
  uint32_t id = platform::link::Ask(wire::CreateWindowRequest{cls.name, platform::Str(windowName), style, exStyle, x, y,
                                                              width, height, HwndToId(parent), queue->threadId})
                    .hwnd;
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
  // Must precede WM_CREATE, so that the procedure can already use the handle, for example to store
  // GWL_USERDATA, which looks the window up locally.
  platform::AddLocalWindow(local);
  // WM_CREATE runs inside this call, as on the phone: from the program itself, whatever
  // message it is handling.
  CREATESTRUCTW cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // The CREATESTRUCTW is on this stack frame, so the pointer in lParam is valid only while
  // WM_CREATE is being handled.
  LRESULT r = platform::CallLocalProcedure(*local, WM_CREATE, 0, static_cast<LPARAM>(reinterpret_cast<intptr_t>(&cs)),
                                           platform::SelfSender());
  // A procedure refuses creation by returning -1. The window is then fully registered, so it goes
  // through the normal DestroyWindow and receives WM_DESTROY.
  if (r == -1) {
    DestroyWindow(local->hwnd);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(local->hwnd, SW_SHOW);
  return local->hwnd;
}

// Only windows of this process can be destroyed here. The order matters: the procedure still sees
// a live window during WM_DESTROY, then its timers and posts are cleared, then the local half is
// removed, and the device is told last.
BOOL DestroyWindow(HWND hwnd) {
  auto w = FindLocalWindow(hwnd);
  if (!w || w->destroying) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Set before the procedure runs, so a WM_DESTROY handler that calls DestroyWindow again gets an
  // error instead of recursing.
  w->destroying = true;
  // Its folder change notifications end with it: nothing is told to a window that is gone.
  platform::EndFolderNotifications(hwnd);
  // The window's own program destroys it (also when another program's WM_CLOSE asked it to).
  platform::CallLocalProcedure(*w, WM_DESTROY, 0, 0, platform::SelfSender());
  {
    // Runs after WM_DESTROY so that timers started and messages posted by that handler are cleared
    // too. The lock is needed because other threads push to this queue.
    std::lock_guard<std::mutex> g(w->queue->m);
    for (auto it = w->queue->timers.begin(); it != w->queue->timers.end();)
      it = it->first.first == HwndToId(hwnd) ? w->queue->timers.erase(it) : std::next(it);
    std::erase_if(w->queue->posted, [hwnd](const platform::QueuedMessage& m) { return m.hwnd == hwnd; });
  }
  // From here on, late messages from the device find the window in Gone() and are dropped or
  // answered 0.
  platform::RemoveLocalWindow(hwnd);
  platform::link::Ask(wire::DestroyWindowRequest{HwndToId(hwnd)});
  return TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      // Clears the paint flag for programs that do not handle WM_PAINT themselves; otherwise the
      // window would stay marked as needing paint.
      ValidateRect(hwnd, nullptr);
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (platform::IsStandInProcedure(proc)) return platform::CallStandInProcedure(proc, hwnd, msg, wParam, lParam);
  return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  wire::FindWindowRequest request;
  // A null argument leaves its field unset, so it does not restrict the search; an empty string
  // would be sent as a value.
  if (className) request.className = className;
  if (windowName) request.title = windowName;
  return IdToHwnd(platform::link::Ask(request).hwnd);
}

BOOL IsWindow(HWND hwnd) { return QueryWindow(hwnd).found ? TRUE : FALSE; }
BOOL IsWindowVisible(HWND hwnd) {
  auto i = QueryWindow(hwnd);
  return i.found && i.visible ? TRUE : FALSE;
}
BOOL IsWindowEnabled(HWND hwnd) {
  auto i = QueryWindow(hwnd);
  return i.found && i.enabled ? TRUE : FALSE;
}

// Copies at most count - 1 units and always terminates. "Notes" into a buffer of 4 gives "Not" and
// returns 3; a count of 1 writes only the terminator and returns 0.
static int CopyOut(const std::u16string& s, LPWSTR buffer, int count) {
  if (!buffer || count <= 0) return 0;
  int n = std::min(static_cast<int>(s.size()), count - 1);
  std::copy(s.begin(), s.begin() + n, buffer);
  buffer[n] = 0;
  return n;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int count) {
  auto i = QueryWindow(hwnd);
  if (!i.found) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return CopyOut(i.className, buffer, count);
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count) {
  auto i = QueryWindow(hwnd);
  if (!i.found) {
    // Leaves an empty string for callers that read the buffer without checking the result.
    if (buffer && count > 0) buffer[0] = 0;
    return 0;
  }
  return CopyOut(i.title, buffer, count);
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(QueryWindow(hwnd).title.size()); }

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return platform::link::Ask(wire::SetWindowTextRequest{HwndToId(hwnd), platform::Str(text)}).ok ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  auto i = QueryWindow(hwnd);
  if (processId) *processId = i.found ? i.process : 0;
  return i.found ? i.thread : 0;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  wire::EnumWindowsAnswer windows;
  // Uses Call, not Ask, so that a failed request can be told from an empty list. The handles are a
  // snapshot and no lock is held, so the callback may create or destroy windows.
  if (!proc || !platform::link::Call(wire::EnumWindowsRequest{}, &windows)) return FALSE;
  for (uint32_t h : windows.hwnds)
    if (!proc(IdToHwnd(h), lParam)) break;
  return TRUE;
}

// Works on a list fetched for this call, front first. With siblings 7, 4, 9, the next of 4 is 9,
// its previous is 7, and the next of 9 is null.
HWND GetWindow(HWND hwnd, UINT cmd) {
  // A child's first child, and a child's siblings: the children of its parent, front first.
  if (cmd == GW_CHILD) {
    wire::EnumWindowsRequest children{true, HwndToId(hwnd)};
    std::vector<uint32_t> kids = platform::link::Ask(children).hwnds;
    return kids.empty() ? nullptr : IdToHwnd(kids.front());
  }
  // A parent of 0 means a top-level window, whose siblings are the whole z-order.
  const uint32_t parent = platform::QueryWindow(hwnd).parent;
  std::vector<uint32_t> all =
      parent ? platform::link::Ask(wire::EnumWindowsRequest{true, parent}).hwnds : platform::ZOrder();
  if (all.empty()) return nullptr;
  // May find nothing if the window vanished between the two requests. Next and previous then
  // return null, while first and last do not depend on it.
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
      return nullptr;
  }
}

HWND GetDesktopWindow() { return FindWindowW(u"Desktop", nullptr); }
HWND GetParent(HWND hwnd) {
  const uint32_t parent = platform::QueryWindow(hwnd).parent;
  return parent ? IdToHwnd(parent) : nullptr;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  wire::ShowWindowAnswer shown;
  if (!platform::link::Call(wire::ShowWindowRequest{HwndToId(hwnd), static_cast<wire::ShowCommand>(cmd)}, &shown))
    return FALSE;
  // Only windows of this process have a paint flag; for another program's window the lookup gives
  // null and just the device request takes effect.
  if (cmd != SW_HIDE && cmd != SW_MINIMIZE)
    if (auto l = FindLocalWindow(hwnd)) l->invalid = true;
  return shown.wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND) { return TRUE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  return platform::link::Ask(wire::EnableWindowRequest{HwndToId(hwnd), enable != FALSE}).wasDisabled ? TRUE : FALSE;
}

HWND SetForegroundWindow(HWND hwnd) {
  return platform::link::Ask(wire::SetForegroundRequest{HwndToId(hwnd)}).ok ? hwnd : nullptr;
}

HWND GetForegroundWindow() { return IdToHwnd(platform::link::Ask(wire::GetForegroundRequest{}).hwnd); }

HWND SetFocus(HWND hwnd) { return IdToHwnd(platform::link::Ask(wire::SetFocusRequest{HwndToId(hwnd)}).previous); }

HWND GetFocus() { return IdToHwnd(platform::link::Ask(wire::GetFocusRequest{}).hwnd); }
HWND SetActiveWindow(HWND hwnd) { return SetForegroundWindow(hwnd); }
HWND GetActiveWindow() { return GetForegroundWindow(); }

BOOL BringWindowToTop(HWND hwnd) {
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the z-order
  // changes.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  auto i = QueryWindow(hwnd);
  if (!i.found || !rect) return FALSE;
  *rect = platform::RectOf(i.rect);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  auto i = QueryWindow(hwnd);
  if (!i.found || !rect) return FALSE;
  *rect = {0, 0, i.rect.right - i.rect.left, i.rect.bottom - i.rect.top};
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  wire::SetWindowPosRequest request{HwndToId(hwnd), HwndToId(insertAfter), x, y, cx, cy, flags};
  return platform::link::Ask(request).ok ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  // SWP_NOZORDER is needed because a null insertAfter is the same value as HWND_TOP and would
  // otherwise ask for the front.
  return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LONG GetWindowLongW(HWND hwnd, int index) {
  if (index == GWL_WNDPROC || index == GWL_USERDATA) {
    auto l = FindLocalWindow(hwnd);
    if (!l) return 0;
    // User data is kept in this process only, so another program's window reads as 0.
    return index == GWL_USERDATA ? l->userData : 0;
  }
  auto i = QueryWindow(hwnd);
  if (!i.found) return 0;
  return static_cast<LONG>(index == GWL_EXSTYLE ? i.exStyle : index == GWL_STYLE ? i.style : 0);
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
  if (index == GWL_USERDATA) {
    auto l = FindLocalWindow(hwnd);
    if (!l) return 0;
    LONG old = l->userData;
    l->userData = value;
    return old;
  }
  return platform::link::Ask(wire::SetWindowLongRequest{HwndToId(hwnd), static_cast<wire::WindowLong>(index), value})
      .previous;
}

// Tracks one flag for the whole window, so the rectangle is not used. The wake lets the owning
// thread notice the flag if it is blocked on its queue.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
  auto l = FindLocalWindow(hwnd);
  if (!l) return FALSE;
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

DWORD GetCurrentThreadId() { return platform::threads::CurrentThreadToken(); }
DWORD GetCurrentProcessId() { return platform::link::ProcessId(); }
