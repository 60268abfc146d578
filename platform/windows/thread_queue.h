// The message queue of one thread: sent messages waiting for their procedure,
// posted and input messages in arrival order, the quit request, and the timers of
// the thread's windows. Filled from any thread (the device link's reader, other
// program threads), emptied by the owning thread's GetMessage/PeekMessage.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/windows/window.h"

namespace platform {

struct QueuedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  MessageSender sender;
};

// A message sent to a window of this thread: from another process (answered
// through the device by sendId; 0 = no answer wanted) or from another thread of
// this process (answered through `localDone`).
struct SentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  MessageSender sender;
  uint32_t sendId = 0;
  std::function<void(LRESULT)> localDone;
  // Set for a call the device makes on this thread (a keyboard hook): run in place of a
  // window procedure, its result answered through `localDone`.
  std::function<LRESULT()> call;
};

struct TimerEntry {
  UINT period;
  DWORD due;
};

struct ThreadQueue {
  DWORD threadId = 0;
  std::mutex m;
  std::condition_variable cv;
  std::deque<QueuedMessage> posted;
  std::deque<SentMessage> sent;
  std::map<std::pair<uint32_t, UINT_PTR>, TimerEntry> timers;  // (hwnd, id)
  bool quit = false;
  int quitCode = 0;
  bool woken = false;  // something outside the queue changed (a box was answered, a reply came)
  void Wake() {
    std::lock_guard<std::mutex> g(m);
    woken = true;
    cv.notify_all();
  }
};

// The calling thread's queue (made on first use).
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread of this process, by id; null when that thread has none.
std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId);

}  // namespace platform
