// A connection's socket wait and the frames read off it.
#include "platform/link/link_connection.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::link {
namespace {

// Bytes asked of the socket per read, unless a frame needs more.
constexpr size_t kReadBytes = 65536;
// An inbox grown beyond this by a large frame is let go once it is empty.
constexpr size_t kKeptInboxBytes = 1u << 20;

}  // namespace

Connection::~Connection() {
  if (epollFd >= 0) ::close(epollFd);
  if (wakeFd >= 0) ::close(wakeFd);
}

std::shared_ptr<Connection> MakeConnection(int fd) {
  auto c = std::make_shared<Connection>();
  c->fd = fd;
  c->epollFd = ::epoll_create1(EPOLL_CLOEXEC);
  c->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (c->epollFd < 0 || c->wakeFd < 0) return nullptr;
  epoll_event socket{};
  socket.events = EPOLLIN;
  socket.data.fd = fd;
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.fd = c->wakeFd;
  if (::epoll_ctl(c->epollFd, EPOLL_CTL_ADD, fd, &socket) != 0 ||
      ::epoll_ctl(c->epollFd, EPOLL_CTL_ADD, c->wakeFd, &wake) != 0)
    return nullptr;
  return c;
}

void WatchSocket(Connection& c, bool on) {
  epoll_event e{};
  // Off is a one-shot wait for nothing: the kernel still reports a hang-up or an error, and
  // the one-shot makes that once rather than at every wait.
  e.events = on ? EPOLLIN : EPOLLONESHOT;
  e.data.fd = c.fd;
  ::epoll_ctl(c.epollFd, EPOLL_CTL_MOD, c.fd, &e);
}

void WakeReader(Connection& c) {
  const uint64_t one = 1;
  // Fails only when the counter is full, and then the reader thread is woken anyway.
  if (::write(c.wakeFd, &one, sizeof one) < 0) return;
}

void TakeWakeUps(Connection& c) {
  uint64_t count = 0;
  // Non-blocking: a wait woken by the socket alone finds the counter at zero.
  if (::read(c.wakeFd, &count, sizeof count) < 0) return;
}

ReadResult ReadSome(Connection& c, bool wait) {
  if (c.inboxStart == c.inboxEnd) {
    c.inboxStart = c.inboxEnd = 0;
    if (c.inbox.size() > kKeptInboxBytes) std::vector<uint8_t>().swap(c.inbox);
  }
  size_t want = kReadBytes;
  const size_t held = c.inboxEnd - c.inboxStart;
  if (held >= sizeof(wire::FrameHeader)) {
    wire::FrameHeader h;
    std::memcpy(&h, c.inbox.data() + c.inboxStart, sizeof h);
    want = std::max(want, sizeof h + size_t{h.length} - held);
  }
  if (c.inbox.size() - c.inboxEnd < want) {
    // Room at the end: the bytes held move to the front, and the inbox grows if that is not enough.
    if (held > 0 && c.inboxStart > 0) std::memmove(c.inbox.data(), c.inbox.data() + c.inboxStart, held);
    c.inboxStart = 0;
    c.inboxEnd = held;
    if (c.inbox.size() < held + want) c.inbox.resize(held + want);
  }
  for (;;) {
    ssize_t r = ::recv(c.fd, c.inbox.data() + c.inboxEnd, want, wait ? 0 : MSG_DONTWAIT);
    if (r > 0) {
      c.inboxEnd += static_cast<size_t>(r);
      return ReadResult::Got;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && !wait && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadResult::Nothing;
    return ReadResult::Ended;
  }
}

TakeResult TakeFrame(Connection& c, Frame* frame) {
  const size_t held = c.inboxEnd - c.inboxStart;
  if (held < sizeof(wire::FrameHeader)) return TakeResult::Partial;
  std::memcpy(&frame->header, c.inbox.data() + c.inboxStart, sizeof frame->header);
  if (frame->header.length > wire::kMaxPayload) return TakeResult::Broken;
  if (held < sizeof frame->header + frame->header.length) return TakeResult::Partial;
  const uint8_t* payload = c.inbox.data() + c.inboxStart + sizeof frame->header;
  frame->payload.assign(payload, payload + frame->header.length);
  c.inboxStart += sizeof frame->header + frame->header.length;
  return TakeResult::Taken;
}

}  // namespace platform::link
