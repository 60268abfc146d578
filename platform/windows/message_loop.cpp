// Posting, sending and retrieving messages, and the window timers.
//
// Queue order on retrieval: sent messages (handled inside the call), then posted
// and input messages in arrival order, then WM_PAINT, then WM_TIMER — a timer
// only fires when no posted message waits. A thread blocked in SendMessage keeps
// handling messages sent to it, so two programs sending to each other never
// deadlock.
#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/kernel/errors.h"
#include "platform/kernel/threads.h"
#include "platform/link/device_link.h"
#include "platform/time/clock.h"
#include "platform/windows/local_windows.h"

namespace platform {
namespace {

std::mutex g_queuesMutex;
std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>>& Queues() {
  static auto* q = new std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>>();
  return *q;
}

thread_local std::shared_ptr<ThreadQueue> t_queue;
thread_local MessageSender t_sender;

// Answers a sent message after its procedure returned.
void Answer(const SentMessage& s, LRESULT result) {
  if (s.localDone) {
    s.localDone(result);
  } else if (s.sendId) {
    link::Tell(wire::SendResultNotice{s.sendId, result});
  }
}

// Runs every sent message waiting for this thread. Called with the queue unlocked.
bool HandleSentMessages(ThreadQueue& q) {
  bool any = false;
  for (;;) {
    SentMessage s;
    {
      std::lock_guard<std::mutex> g(q.m);
      if (q.sent.empty()) return any;
      s = std::move(q.sent.front());
      q.sent.pop_front();
    }
    any = true;
    LRESULT result = 0;
    if (s.call) result = s.call();
    else if (auto w = FindLocalWindow(s.hwnd)) result = CallLocalProcedure(*w, s.message, s.wParam, s.lParam, s.sender);
    Answer(s, result);
  }
}

bool InFilter(const QueuedMessage& m, HWND hwnd, UINT lo, UINT hi) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (lo == 0 && hi == 0) return true;
  return m.message >= lo && m.message <= hi;
}

void Fill(MSG* out, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  out->hwnd = hwnd;
  out->message = msg;
  out->wParam = w;
  out->lParam = l;
  out->time = GetTickCount();
  out->pt = {0, 0};
}

enum class Found { None, Message, Quit };

// One look at the queue, in the phone's order. `remove` takes the message off.
Found TakeMessage(ThreadQueue& q, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove, DWORD* nextTimerDue) {
  std::unique_lock<std::mutex> lock(q.m);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (!InFilter(*it, hwnd, lo, hi)) continue;
    Fill(out, it->hwnd, it->message, it->wParam, it->lParam);
    out->time = it->time;
    t_sender = it->sender;
    if (remove) q.posted.erase(it);
    return Found::Message;
  }
  // WM_QUIT is taken whatever message range is asked for, as on the phone.
  if (q.quit) {
    Fill(out, nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
    if (remove) q.quit = false;
    return Found::Quit;
  }
  lock.unlock();
  bool paintWanted = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
  if (paintWanted) {
    for (auto& w : LocalWindowsOfThread(q.threadId)) {
      if (!w->invalid || (hwnd && w->hwnd != hwnd)) continue;
      Fill(out, w->hwnd, WM_PAINT, 0, 0);
      t_sender = SelfSender();
      return Found::Message;
    }
  }
  bool timerWanted = (lo == 0 && hi == 0) || (WM_TIMER >= lo && WM_TIMER <= hi);
  lock.lock();
  if (!timerWanted) return Found::None;
  DWORD now = GetTickCount();
  bool haveNext = false;
  DWORD next = 0;
  // The most overdue timer goes first; each (window, id) has at most one WM_TIMER pending.
  auto best = q.timers.end();
  for (auto it = q.timers.begin(); it != q.timers.end(); ++it) {
    if (hwnd && it->first.first != HwndToId(hwnd)) continue;
    int32_t late = static_cast<int32_t>(now - it->second.due);
    if (late >= 0) {
      if (best == q.timers.end() || static_cast<int32_t>(best->second.due - it->second.due) > 0) best = it;
    } else if (!haveNext || static_cast<int32_t>(it->second.due - next) < 0) {
      haveNext = true;
      next = it->second.due;
    }
  }
  if (best != q.timers.end()) {
    Fill(out, IdToHwnd(best->first.first), WM_TIMER, static_cast<WPARAM>(best->first.second), 0);
    t_sender = SelfSender();
    if (remove) best->second.due = now + best->second.period;
    return Found::Message;
  }
  if (nextTimerDue) *nextTimerDue = haveNext ? next : 0;
  return haveNext ? Found::None : Found::None;
}

bool HasTimers(ThreadQueue& q) {
  std::lock_guard<std::mutex> g(q.m);
  return !q.timers.empty();
}

// Waits until something arrives for this thread or the next timer is due.
void WaitForWork(ThreadQueue& q, DWORD nextDue, bool haveTimer) {
  std::unique_lock<std::mutex> lock(q.m);
  auto ready = [&] { return !q.sent.empty() || !q.posted.empty() || q.quit || q.woken; };
  if (ready()) {
    q.woken = false;
    return;
  }
  if (haveTimer) {
    int32_t wait = static_cast<int32_t>(nextDue - GetTickCount());
    if (wait > 0) clock::WaitFor(q.cv, lock, static_cast<uint32_t>(wait), ready);
  } else {
    q.cv.wait(lock, ready);
  }
  q.woken = false;
}

std::atomic<DWORD> g_lastMessageTime{0};

}  // namespace

MessageSender SelfSender() {
  MessageSender s;
  s.process = link::Connected() ? link::ProcessId() : 0;
  s.image = link::ImagePath();
  return s;
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (t_queue) return t_queue;
  auto q = std::make_shared<ThreadQueue>();
  q->threadId = threads::CurrentThreadToken();
  {
    std::lock_guard<std::mutex> g(g_queuesMutex);
    Queues()[q->threadId] = q;
  }
  t_queue = q;
  return q;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId) {
  std::lock_guard<std::mutex> g(g_queuesMutex);
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : it->second.lock();
}

const MessageSender& CurrentMessageSender() { return t_sender; }

LRESULT CallLocalProcedure(const LocalWindow& w, UINT msg, WPARAM wParam, LPARAM lParam, const MessageSender& sender) {
  if (!w.proc) return 0;
  MessageSender saved = t_sender;
  t_sender = sender;
  LRESULT r = w.proc(w.hwnd, msg, wParam, lParam);
  t_sender = saved;
  return r;
}

}  // namespace platform

using platform::CurrentQueue;
using platform::FindLocalWindow;

BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  platform::EnsureWindowEventsRegistered();
  if (!hwnd) {
    // A post to no window goes to the calling thread's queue, as on the phone.
    auto q = CurrentQueue();
    std::lock_guard<std::mutex> g(q->m);
    q->posted.push_back({nullptr, msg, wParam, lParam, GetTickCount(), platform::SelfSender()});
    q->cv.notify_all();
    return TRUE;
  }
  if (auto w = FindLocalWindow(hwnd)) {
    {
      std::lock_guard<std::mutex> g(w->queue->m);
      w->queue->posted.push_back({hwnd, msg, wParam, lParam, GetTickCount(), platform::SelfSender()});
      w->queue->cv.notify_all();
    }
    return TRUE;
  }
  wire::PostAnswer posted;
  if (!platform::link::Call(wire::PostRequest{{HwndToId(hwnd), msg, wParam, lParam}}, &posted)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (!posted.ok) SetLastError(posted.error ? posted.error : ERROR_INVALID_WINDOW_HANDLE);
  return posted.ok ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = platform::QueueOfThread(threadId);
  if (!q) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(q->m);
  q->posted.push_back({nullptr, msg, wParam, lParam, GetTickCount(), platform::SelfSender()});
  q->cv.notify_all();
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  platform::EnsureWindowEventsRegistered();
  auto self = CurrentQueue();
  if (auto w = FindLocalWindow(hwnd)) {
    if (w->queue == self) return platform::CallLocalProcedure(*w, msg, wParam, lParam, platform::SelfSender());
    // Another thread of this process: queue it there and keep serving our own sends.
    auto state = std::make_shared<std::pair<bool, LRESULT>>(false, 0);
    {
      std::lock_guard<std::mutex> g(w->queue->m);
      platform::SentMessage s{hwnd, msg, wParam, lParam, platform::SelfSender(), 0, nullptr};
      std::weak_ptr<platform::ThreadQueue> waiter = self;
      s.localDone = [state, waiter](LRESULT r) {
        if (auto q = waiter.lock()) {
          std::lock_guard<std::mutex> g(q->m);
          state->first = true;
          state->second = r;
          q->cv.notify_all();
        }
      };
      w->queue->sent.push_back(std::move(s));
      w->queue->cv.notify_all();
    }
    for (;;) {
      platform::HandleSentMessages(*self);
      std::unique_lock<std::mutex> lock(self->m);
      if (state->first) return state->second;
      if (!FindLocalWindow(hwnd)) return 0;
      self->cv.wait_for(lock, std::chrono::milliseconds(50), [&] { return state->first || !self->sent.empty(); });
      if (state->first) return state->second;
    }
  }
  // Another process: the device forwards it and answers when the receiver returns.
  auto pending = platform::link::Begin(wire::SendRequest{{HwndToId(hwnd), msg, wParam, lParam}});
  {
    std::weak_ptr<platform::ThreadQueue> waiter = self;
    std::lock_guard<std::mutex> g(pending->m);
    if (!pending->done)
      pending->wake = [waiter]() {
        if (auto q = waiter.lock()) q->Wake();
      };
  }
  for (;;) {
    platform::HandleSentMessages(*self);
    {
      std::lock_guard<std::mutex> g(pending->m);
      if (pending->done) {
        wire::SendAnswer answer;
        platform::link::ReadAnswer(*pending, &answer);
        return answer.result;
      }
    }
    std::unique_lock<std::mutex> lock(self->m);
    self->cv.wait_for(lock, std::chrono::milliseconds(50), [&] {
      std::lock_guard<std::mutex> g(pending->m);
      return pending->done || !self->sent.empty();
    });
  }
}

void PostQuitMessage(int exitCode) {
  auto q = CurrentQueue();
  std::lock_guard<std::mutex> g(q->m);
  q->quit = true;
  q->quitCode = exitCode;
  q->cv.notify_all();
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
  platform::EnsureWindowEventsRegistered();
  auto q = CurrentQueue();
  for (;;) {
    platform::threads::ParkIfStopped();
    platform::HandleSentMessages(*q);
    DWORD nextDue = 0;
    platform::Found f = platform::TakeMessage(*q, msg, hwnd, lo, hi, true, &nextDue);
    if (f == platform::Found::Message) {
      platform::g_lastMessageTime = msg->time;
      return TRUE;
    }
    if (f == platform::Found::Quit) return FALSE;
    platform::WaitForWork(*q, nextDue, platform::HasTimers(*q));
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT removeMsg) {
  platform::EnsureWindowEventsRegistered();
  auto q = CurrentQueue();
  platform::HandleSentMessages(*q);
  platform::Found f = platform::TakeMessage(*q, msg, hwnd, lo, hi, (removeMsg & PM_REMOVE) != 0, nullptr);
  // A message taken off the queue sets the message time, as GetMessageW does.
  if (f == platform::Found::Message && (removeMsg & PM_REMOVE)) platform::g_lastMessageTime = msg->time;
  return f == platform::Found::None ? FALSE : TRUE;
}

BOOL WaitMessage() {
  auto q = CurrentQueue();
  DWORD nextDue = 0;
  MSG m;
  if (platform::TakeMessage(*q, &m, nullptr, 0, 0, false, &nextDue) != platform::Found::None) return TRUE;
  platform::WaitForWork(*q, nextDue, platform::HasTimers(*q));
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // no WM_CHAR on this phone's keys

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  auto w = FindLocalWindow(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) {
    LRESULT r = platform::CallLocalProcedure(*w, msg->message, msg->wParam, msg->lParam, platform::t_sender);
    w->invalid = false;  // a procedure that does not validate still gets one WM_PAINT
    return r;
  }
  return platform::CallLocalProcedure(*w, msg->message, msg->wParam, msg->lParam, platform::t_sender);
}

DWORD GetMessagePos() { return 0; }
LONG GetMessageTime() { return static_cast<LONG>(platform::g_lastMessageTime.load()); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, void*) {
  auto w = FindLocalWindow(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  std::lock_guard<std::mutex> g(w->queue->m);
  // Setting an existing id restarts it; period 0 fires at each idle turn until killed.
  w->queue->timers[{HwndToId(hwnd), id}] = {elapseMs, GetTickCount() + elapseMs};
  w->queue->woken = true;  // a thread waiting in GetMessage recomputes its next due time
  w->queue->cv.notify_all();
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  auto w = FindLocalWindow(hwnd);
  if (!w) return FALSE;
  std::lock_guard<std::mutex> g(w->queue->m);
  return w->queue->timers.erase({HwndToId(hwnd), id}) ? TRUE : FALSE;
}

namespace platform {

int PumpPendingMessages() {
  int n = 0;
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    DispatchMessageW(&m);
    ++n;
    if (n > 100000) break;  // a timer of period 0 would otherwise keep us here
  }
  return n;
}

void RunFor(uint32_t ms) {
  auto q = CurrentQueue();
  DWORD end = GetTickCount() + ms;
  for (;;) {
    PumpPendingMessages();
    DWORD nextDue = 0;
    MSG m;
    TakeMessage(*q, &m, nullptr, 0, 0, false, &nextDue);
    bool haveNext = HasTimers(*q) && nextDue != 0;
    DWORD now = GetTickCount();
    if (!haveNext || static_cast<int32_t>(nextDue - end) > 0) {
      if (static_cast<int32_t>(end - now) > 0) clock::Advance(end - now);
      PumpPendingMessages();
      return;
    }
    if (static_cast<int32_t>(nextDue - now) > 0) clock::Advance(nextDue - now);
  }
}

}  // namespace platform
