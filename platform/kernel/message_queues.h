// Point-to-point message queues: a process-local queue of whole messages of at most the
// size given at creation, waitable (signalled while it holds a message). The power
// manager writes its notifications into the queues a program asked it to (power/).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/kernel/types.h"

#define MSGQUEUE_NOPRECOMMIT 0x00000001
#define MSGQUEUE_ALLOW_BROKEN 0x00000002
#define MSGQUEUE_MSGALERT 0x00000001

struct MSGQUEUEOPTIONS {
  DWORD dwSize;         // 20, the size of this record
  DWORD dwFlags;
  DWORD dwMaxMessages;  // 0: no limit
  DWORD cbMaxMessage;   // the largest message in bytes
  BOOL bReadAccess;
};
using LPMSGQUEUEOPTIONS = MSGQUEUEOPTIONS*;

// A new unnamed queue (a name is not offered: ERROR_INVALID_PARAMETER, as for options of
// another size or a largest message of 0 bytes).
HANDLE CreateMsgQueue(LPCWSTR name, LPMSGQUEUEOPTIONS options);
// Takes the oldest message into `buffer`, waiting at most `timeoutMs` for one (INFINITE:
// without limit). Fails with ERROR_TIMEOUT when none came, with ERROR_INSUFFICIENT_BUFFER
// (the message stays queued) when it is larger than `bufferSize`, with
// ERROR_INVALID_HANDLE for a handle that is not a queue.
BOOL ReadMsgQueue(HANDLE queue, LPVOID buffer, DWORD bufferSize, LPDWORD bytesRead, DWORD timeoutMs, DWORD* flags);
BOOL CloseMsgQueue(HANDLE queue);

namespace platform::queues {

// Whether the handle is an open message queue.
bool IsQueue(HANDLE handle);

// Appends a message to the queue `queue` and wakes its waiters. False when it is not a
// queue, the message is larger than the queue's largest message or the queue is full.
bool Write(HANDLE queue, const std::vector<uint8_t>& message);

}  // namespace platform::queues
