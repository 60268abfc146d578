// CreateMsgQueue, ReadMsgQueue, CloseMsgQueue and the writer of the power manager.
#include "platform/kernel/message_queues.h"

#include <cstring>
#include <deque>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/waits.h"

namespace platform::queues {
namespace {

// A queue's messages are guarded by the wait lock, so that a wait sees them.
class MessageQueue : public KernelObject {
 public:
  MessageQueue(DWORD maxMessages, DWORD maxBytes) : maxMessages(maxMessages), maxBytes(maxBytes) {}
  bool IsWaitable() const override { return true; }
  // Derived from the deque itself, so taking the last message clears the signal without a separate
  // reset. The caller must hold the wait lock.
  bool IsSignalled() const override { return !messages.empty(); }

  const DWORD maxMessages;
  const DWORD maxBytes;
  std::deque<std::vector<uint8_t>> messages;
};

// Five fields of four bytes each: 5 * 4 = 20.
constexpr DWORD kOptionsSize = 20;

}  // namespace

bool IsQueue(HANDLE handle) { return LookupHandleAs<MessageQueue>(handle) != nullptr; }

bool Write(HANDLE queue, const std::vector<uint8_t>& message) {
  auto q = LookupHandleAs<MessageQueue>(queue);
  if (!q || message.size() > q->maxBytes) return false;
  {
    std::lock_guard<std::mutex> g(waits::Lock());
    // A limit of 0 skips this test. With a limit of 2, a third unread message is refused, and the
    // queued ones stay.
    if (q->maxMessages && q->messages.size() >= q->maxMessages) return false;
    q->messages.push_back(message);
  }
  // Called after the lock's scope has ended; waiters then look at the queue again.
  waits::NotifyStateChanged();
  return true;
}

}  // namespace platform::queues

using platform::queues::MessageQueue;

HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options) {
  if (name || !options || options->dwSize != platform::queues::kOptionsSize || options->cbMaxMessage == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return platform::RegisterHandle(std::make_shared<MessageQueue>(options->dwMaxMessages, options->cbMaxMessage));
}

BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead, DWORD timeoutMs, DWORD* flags) {
  auto q = platform::LookupHandleAs<MessageQueue>(queue);
  if (!q) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!buffer || !bytesRead) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The wait does not take the message; a reader that finds it gone waits again.
  for (;;) {
    {
      std::lock_guard<std::mutex> g(platform::waits::Lock());
      if (!q->messages.empty()) {
        const std::vector<uint8_t>& m = q->messages.front();
        // Tested before anything is copied or removed, so the caller can retry with a larger
        // buffer and get the same message.
        if (m.size() > bufferSize) {
          SetLastError(ERROR_INSUFFICIENT_BUFFER);
          return FALSE;
        }
        std::memcpy(buffer, m.data(), m.size());
        *bytesRead = static_cast<DWORD>(m.size());
        if (flags) *flags = 0;
        // `m` refers to the front element, so the pop must follow the last use of it.
        q->messages.pop_front();
        return TRUE;
      }
    }
    // The wait lock is released by now: Write needs it to append the message this call waits for.
    if (platform::waits::WaitObjects({q}, timeoutMs) != WAIT_OBJECT_0) {
      SetLastError(ERROR_TIMEOUT);
      return FALSE;
    }
  }
}

BOOL CloseMsgQueue(HANDLE queue) {
  // The type check keeps this call from releasing a handle that belongs to another kind of object.
  if (!platform::LookupHandleAs<MessageQueue>(queue)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A reader still inside ReadMsgQueue holds its own shared pointer, so the queue object outlives
  // the handle until that call returns.
  return platform::ReleaseHandle(queue) ? TRUE : FALSE;
}
