// One connection of the link to the device: its socket, the frames read off it and who
// reads them. The reader thread waits on the socket and on a wake-up counter; a thread that
// makes a blocking call may take the reading over for the call, and then hands the frames
// that are not its own to the reader thread through the connection's queue.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "wire/frames.h"

namespace platform::link {

struct Frame {
  wire::FrameHeader header{};
  std::vector<uint8_t> payload;
};

// Who takes the frames off the socket at the moment.
enum class Reading { Idle, Reader, Caller };

// The socket is never closed by the link (Disconnect shuts it down), so that its number is
// never reused while a thread may still use it; the descriptors of the reader thread's wait
// are closed with the connection.
struct Connection {
  int fd = -1;
  int epollFd = -1;  // the reader thread waits here: on the socket (unless a caller reads) and on wakeFd
  int wakeFd = -1;   // a counter (eventfd): frames were queued for the reader thread

  // Guarded by the link's lock.
  Reading reading = Reading::Idle;
  bool ended = false;        // the socket reached its end or broke the protocol
  bool readerGone = false;   // the reader thread has stopped
  std::deque<Frame> queued;  // frames a caller read, for the reader thread, in their order
  uint64_t queuedCount = 0;  // frames queued so far
  uint64_t handledCount = 0;  // of them, handled by the reader thread
  std::condition_variable handled;  // notified under the link's lock as handledCount grows

  // Only the thread that holds the reading touches these: bytes read off the socket, of
  // which [inboxStart, inboxEnd) are not yet taken as frames.
  std::vector<uint8_t> inbox;
  size_t inboxStart = 0;
  size_t inboxEnd = 0;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();
};

// The connection of a connected socket, with its wait set up; null when the descriptors of
// the wait cannot be made.
std::shared_ptr<Connection> MakeConnection(int fd);

// The reader thread's wait on the socket: on, or off while a caller reads (the end of the
// connection is then still reported, once). Called under the link's lock.
void WatchSocket(Connection& c, bool on);

// Tells the reader thread that frames were queued.
void WakeReader(Connection& c);
// Takes the reader thread's wake-up count (after its wait returned).
void TakeWakeUps(Connection& c);

enum class ReadResult { Got, Nothing, Ended };
// Reads what the socket holds into the inbox; waits for it when `wait`, otherwise answers
// Nothing when there is none.
ReadResult ReadSome(Connection& c, bool wait);

enum class TakeResult { Taken, Partial, Broken };
// The next whole frame of the inbox; Broken for a header beyond the protocol's size.
TakeResult TakeFrame(Connection& c, Frame* frame);

}  // namespace platform::link
