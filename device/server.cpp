// The socket server: accepts programs and control clients, reads whole frames,
// drops a peer that breaks the protocol or dies, and goes on with the others. Each
// connection's process is taken from the socket's peer credentials.
#include "device/server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace device {

// Moves framed bytes between Unix stream sockets and the core in a single loop. Run repeats Poll,
// which reads from clients with data, accepts new ones, drops the dead and then gives the core its
// turn. Accept ties each connection to a session whose sender writes straight to that socket;
// ReadFrom gathers bytes in `in` until a whole frame can go to HandleFrame. Failed reads and sends
// only set `dead`; the client is closed later, in Poll's sweep, so it is not freed while its own
// frame is being handled.
struct SocketServer::Client {
  int fd = -1;
  Session* session = nullptr;
  std::vector<uint8_t> in;
  bool dead = false;
};

SocketServer::SocketServer(DeviceCore& core) : core_(core) {}

SocketServer::~SocketServer() {
  for (auto& c : clients_) {
    if (c->session) core_.RemoveSession(c->session);
    ::close(c->fd);
  }
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool SocketServer::Listen(std::string* error) {
  // bind fails if a socket file from an earlier run still stands at this path, so it is unlinked
  // first.
  std::string path = core_.folder().socketPath();
  ::unlink(path.c_str());
  listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) {
    *error = path + ": socket path too long";
    return false;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void SocketServer::Accept() {
  for (;;) {
    // The listening socket is non-blocking, so accept4 fails and ends the loop once no connection
    // is waiting.
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    ucred peer{};
    socklen_t peerLength = sizeof peer;
    int32_t peerPid = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0 ? peer.pid : 0;
    auto c = std::make_unique<Client>();
    c->fd = fd;
    // The session's sender keeps this pointer. It stays valid when clients_ grows, because the
    // vector moves the unique_ptr and not the Client.
    Client* raw = c.get();
    c->session = core_.AddSession([raw](uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload) {
      if (raw->dead) return;
      wire::FrameHeader h{static_cast<uint32_t>(payload.size()), op, 0, seq};
      std::vector<uint8_t> buf(sizeof h + payload.size());
      std::memcpy(buf.data(), &h, sizeof h);
      if (!payload.empty()) std::memcpy(buf.data() + sizeof h, payload.data(), payload.size());
      const uint8_t* p = buf.data();
      size_t n = buf.size();
      while (n > 0) {
        ssize_t w = ::send(raw->fd, p, n, MSG_NOSIGNAL);
        if (w < 0) {
          if (errno == EINTR) continue;
          if (errno == EAGAIN) {
            pollfd pf{raw->fd, POLLOUT, 0};
            if (::poll(&pf, 1, 2000) > 0) continue;
          }
          raw->dead = true;
          return;
        }
        p += w;
        n -= static_cast<size_t>(w);
      }
    }, peerPid);
    clients_.push_back(std::move(c));
  }
}

bool SocketServer::ReadFrom(Client& c) {
  uint8_t buf[65536];
  ssize_t r = ::recv(c.fd, buf, sizeof buf, MSG_DONTWAIT);
  if (r == 0) return false;
  if (r < 0) return errno == EAGAIN || errno == EINTR;
  c.in.insert(c.in.end(), buf, buf + r);
  while (c.in.size() >= sizeof(wire::FrameHeader)) {
    wire::FrameHeader h;
    std::memcpy(&h, c.in.data(), sizeof h);
    // Checked before waiting for the payload, so a peer announcing too long a frame is dropped
    // instead of filling `in`.
    if (h.length > wire::kMaxPayload) return false;
    if (c.in.size() < sizeof h + h.length) break;
    std::vector<uint8_t> payload(c.in.begin() + sizeof h, c.in.begin() + static_cast<long>(sizeof h + h.length));
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(sizeof h + h.length));
    if (!core_.HandleFrame(*c.session, h, payload)) return false;
    if (c.dead) return false;
  }
  return true;
}

void SocketServer::Drop(Client& c) {
  if (c.session) core_.RemoveSession(c.session);
  c.session = nullptr;
  ::close(c.fd);
  c.fd = -1;
}

void SocketServer::Poll(int waitMs) {
  std::vector<pollfd> fds;
  fds.push_back({listenFd_, POLLIN, 0});
  for (auto& c : clients_) fds.push_back({c->fd, POLLIN, 0});
  int n = ::poll(fds.data(), fds.size(), waitMs);
  if (n > 0) {
    // fds[0] is the listener, so fds[i] belongs to clients_[i - 1]. Accept must wait until this
    // loop ends, because it appends to clients_; the new clients are polled from the next turn.
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Client& c = *clients_[i - 1];
      if (!ReadFrom(c)) c.dead = true;
    }
    if (fds[0].revents & POLLIN) Accept();
  }
  // This also catches clients whose send failed while another client's frame was being handled.
  for (auto& c : clients_)
    if (c->dead && c->fd >= 0) Drop(*c);
  std::erase_if(clients_, [](const std::unique_ptr<Client>& c) { return c->fd < 0; });
  // Runs after a timeout too, so the core's timed work goes on without traffic.
  core_.Turn();
}

void SocketServer::Run(const std::function<bool()>& stop, const std::function<void()>& onTurn) {
  while (!core_.shutdownRequested() && !(stop && stop())) {
    Poll(5);
    if (onTurn) onTurn();
  }
}

}  // namespace device
