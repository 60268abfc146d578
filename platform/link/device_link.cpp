// The socket to the device and the shared memory it publishes.
//
// One connection per process. Any thread may make a request; a reader thread takes
// the frames off the socket: replies go to the request waiting for them, device
// events to the handler registered for their op. A thread that makes a blocking call
// while nobody reads takes the frames off the socket itself until its answer is
// there, so that a round trip wakes no third thread: the reader thread's wait on the
// socket is off meanwhile, a plain waiter's reply goes straight to it, and everything
// else (events, replies that also wake a message queue) goes to the reader thread's
// queue, which it handles in order. The call returns only once the frames queued
// before its answer are handled, as when the reader thread reads everything.
#include "platform/link/device_link.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

#include "platform/link/link_connection.h"
#include "platform/text/utf.h"

namespace platform::link {
namespace {

struct LinkState {
  std::mutex m;  // guards everything below except the write lock
  std::string hostRoot;
  std::string fileTreeRoot;
  std::u16string image;
  bool rootsLoaded = false;
  int fd = -1;
  std::shared_ptr<Connection> connection;  // the reading of fd
  bool connected = false;
  bool connectTried = false;
  uint32_t processId = 0;
  uint32_t nextSeq = 1;
  std::map<uint32_t, std::shared_ptr<PendingReply>> pending;
  std::map<uint16_t, FrameHandler> handlers;
  std::mutex writeMutex;
  wire::SystemBlock* system = nullptr;
  wire::ScreenHeader* screen = nullptr;
  size_t screenSize = 0;
  bool blocksTried = false;
};

LinkState& State() {
  static auto* s = new LinkState();  // never destroyed: threads may use it up to _exit
  return *s;
}

void LoadRootsLocked(LinkState& s) {
  if (s.rootsLoaded) return;
  s.rootsLoaded = true;
  if (const char* r = std::getenv("KELO_ROOT")) {
    s.hostRoot = r;
    s.fileTreeRoot = s.hostRoot + "/fs";
  }
  if (const char* img = std::getenv("KELO_IMAGE")) s.image = Utf8ToUtf16(img);
}

void* MapFile(const std::string& path, size_t* size, bool writable) {
  int fd = ::open(path.c_str(), writable ? O_RDWR : O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return nullptr;
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                 fd, 0);
  ::close(fd);
  if (p == MAP_FAILED) return nullptr;
  *size = static_cast<size_t>(st.st_size);
  return p;
}

void MapBlocksLocked(LinkState& s) {
  if (s.blocksTried) return;
  s.blocksTried = true;
  LoadRootsLocked(s);
  if (s.hostRoot.empty()) return;
  size_t size = 0;
  auto* sys = static_cast<wire::SystemBlock*>(MapFile(s.hostRoot + "/run/system", &size, true));
  if (sys && (size < sizeof(wire::SystemBlock) || sys->magic != wire::kSystemBlockMagic)) {
    munmap(sys, size);
    sys = nullptr;
  }
  s.system = sys;
  auto* scr = static_cast<wire::ScreenHeader*>(MapFile(s.hostRoot + "/run/screen", &size, true));
  if (scr && (size < wire::kScreenPixelOffset || scr->magic != wire::kScreenBlockMagic ||
              size < wire::kScreenPixelOffset + size_t{scr->nativeWidth} * scr->nativeHeight * 2)) {
    munmap(scr, size);
    scr = nullptr;
  }
  s.screen = scr;
  s.screenSize = scr ? size : 0;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool WriteFrame(LinkState& s, int fd, uint16_t op, uint32_t seq, const std::vector<uint8_t>& payload) {
  wire::FrameHeader h{static_cast<uint32_t>(payload.size()), op, 0, seq};
  std::vector<uint8_t> buf(sizeof h + payload.size());
  std::memcpy(buf.data(), &h, sizeof h);
  if (!payload.empty()) std::memcpy(buf.data() + sizeof h, payload.data(), payload.size());
  std::lock_guard<std::mutex> g(s.writeMutex);
  return WriteAll(fd, buf.data(), buf.size());
}

void FailAllPending(LinkState& s) {
  std::map<uint32_t, std::shared_ptr<PendingReply>> lost;
  {
    std::lock_guard<std::mutex> g(s.m);
    lost.swap(s.pending);
    s.connected = false;
  }
  for (auto& [seq, p] : lost) {
    std::function<void()> wake;
    {
      std::lock_guard<std::mutex> g(p->m);
      p->done = true;
      p->lost = true;
      wake = p->wake;
      p->cv.notify_all();
    }
    if (wake) wake();
  }
}

// Hands a reply to its waiter.
void Deliver(PendingReply& p, std::vector<uint8_t>&& data) {
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> g(p.m);
    p.data = std::move(data);
    p.done = true;
    wake = p.wake;
    p.cv.notify_all();
  }
  if (wake) wake();
}

// A frame on the reader thread: a reply to the request waiting for it, an event to the
// handler of its op.
void HandleFrame(LinkState& s, Frame&& frame) {
  if (frame.header.op == wire::kReplyOp) {
    std::shared_ptr<PendingReply> p;
    {
      std::lock_guard<std::mutex> g(s.m);
      auto it = s.pending.find(frame.header.seq);
      if (it != s.pending.end()) {
        p = it->second;
        s.pending.erase(it);
      }
    }
    if (p) Deliver(*p, std::move(frame.payload));
    return;
  }
  FrameHandler handler;
  {
    std::lock_guard<std::mutex> g(s.m);
    auto it = s.handlers.find(frame.header.op);
    if (it != s.handlers.end()) handler = it->second;
  }
  if (handler) handler(frame.payload);
}

// The frames callers queued, handled in their order; returns with `lock` (on s.m) held
// and the queue empty.
void HandleQueued(LinkState& s, Connection& c, std::unique_lock<std::mutex>& lock) {
  while (!c.queued.empty()) {
    Frame frame = std::move(c.queued.front());
    c.queued.pop_front();
    lock.unlock();
    HandleFrame(s, std::move(frame));
    lock.lock();
    ++c.handledCount;
    c.handled.notify_all();
  }
}

void ReaderLoop(std::shared_ptr<Connection> connection) {
  LinkState& s = State();
  Connection& c = *connection;
  for (;;) {
    epoll_event events[2];
    if (::epoll_wait(c.epollFd, events, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    TakeWakeUps(c);
    {
      // What a caller queued came off the socket before anything still in it, so the
      // reading is taken only with the queue empty.
      std::unique_lock<std::mutex> lock(s.m);
      HandleQueued(s, c, lock);
      if (c.ended) break;
      if (c.reading != Reading::Idle) continue;  // a caller reads, and gives the socket back with its answer
      c.reading = Reading::Reader;
    }
    // Every whole frame the socket holds now.
    bool ended = false;
    for (;;) {
      const ReadResult got = ReadSome(c, false);
      if (got == ReadResult::Ended) ended = true;
      Frame frame;
      TakeResult taken;
      while ((taken = TakeFrame(c, &frame)) == TakeResult::Taken) HandleFrame(s, std::move(frame));
      if (taken == TakeResult::Broken) ended = true;
      if (ended || got == ReadResult::Nothing) break;
    }
    std::lock_guard<std::mutex> g(s.m);
    c.reading = Reading::Idle;
    if (ended) {
      c.ended = true;
      break;
    }
  }
  {
    std::unique_lock<std::mutex> lock(s.m);
    HandleQueued(s, c, lock);
    c.readerGone = true;
    c.handled.notify_all();
  }
  FailAllPending(s);
}

// Takes the reading of the socket for a blocking call, when nobody reads. Under s.m.
bool TakeReading(Connection& c) {
  if (c.reading != Reading::Idle || c.ended || c.readerGone) return false;
  c.reading = Reading::Caller;
  WatchSocket(c, false);
  return true;
}

// A frame the calling thread read that is not its answer: a reply whose waiter only waits
// for it goes straight to it while no queued frame is still to be handled before it;
// everything else goes to the reader thread.
void PassOn(LinkState& s, Connection& c, Frame&& frame) {
  std::lock_guard<std::mutex> g(s.m);
  if (frame.header.op == wire::kReplyOp && c.handledCount == c.queuedCount) {
    auto it = s.pending.find(frame.header.seq);
    if (it == s.pending.end()) return;  // nobody waits for it any more, as on the reader thread
    PendingReply& p = *it->second;
    std::unique_lock<std::mutex> pl(p.m);
    if (!p.wake) {
      p.data = std::move(frame.payload);
      p.done = true;
      p.cv.notify_all();
      pl.unlock();
      s.pending.erase(it);
      return;
    }
  }
  c.queued.push_back(std::move(frame));
  ++c.queuedCount;
  WakeReader(c);
}

// Called with the reading taken: the frames off the socket up to the answer to `seq` (and
// every whole frame read with it), then the reading given back. True with the answer in
// `mine` once the frames queued before it are handled; false when the connection ended
// first (the reader thread then fails the call).
bool ReadOwnAnswer(LinkState& s, Connection& c, uint32_t seq, PendingReply& mine) {
  bool answered = false;
  bool ended = false;
  uint64_t queuedBefore = 0;  // the queued frames that came before the answer
  for (;;) {
    Frame frame;
    TakeResult taken;
    while ((taken = TakeFrame(c, &frame)) == TakeResult::Taken) {
      if (answered || frame.header.op != wire::kReplyOp || frame.header.seq != seq) {
        PassOn(s, c, std::move(frame));
        continue;
      }
      {
        std::lock_guard<std::mutex> g(s.m);
        s.pending.erase(seq);
        queuedBefore = c.queuedCount;
      }
      std::lock_guard<std::mutex> g(mine.m);
      mine.data = std::move(frame.payload);
      mine.done = true;
      answered = true;
    }
    if (taken == TakeResult::Broken) ended = true;
    if (answered || ended) break;
    if (ReadSome(c, true) == ReadResult::Ended) ended = true;
  }
  std::unique_lock<std::mutex> lock(s.m);
  c.reading = Reading::Idle;
  if (ended) c.ended = true;
  // On again: the reader thread reads on (and sees the end of the connection, if it came).
  WatchSocket(c, true);
  if (!answered) return false;
  c.handled.wait(lock, [&] { return c.handledCount >= queuedBefore || c.readerGone; });
  return true;
}

bool ConnectLocked(LinkState& s, const std::u16string& commandLine, std::unique_lock<std::mutex>& lock) {
  if (s.connected) return true;
  if (s.connectTried) return false;
  s.connectTried = true;
  LoadRootsLocked(s);
  if (s.hostRoot.empty()) return false;
  std::string path = s.hostRoot + "/run/device.sock";
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) {
    ::close(fd);
    return false;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  std::shared_ptr<Connection> connection = MakeConnection(fd);
  if (!connection) {
    ::close(fd);
    return false;
  }
  s.fd = fd;
  s.connection = connection;
  s.connected = true;
  std::thread(ReaderLoop, std::move(connection)).detach();
  // Hello: our pid, program image and command line.
  wire::HelloRequest hello{static_cast<uint32_t>(::getpid()), s.image, commandLine};
  auto p = std::make_shared<PendingReply>();
  uint32_t seq = s.nextSeq++;
  s.pending[seq] = p;
  lock.unlock();
  bool sent = WriteFrame(s, fd, wire::HelloRequest::kOp, seq, wire::Encode(hello));
  std::vector<uint8_t> reply;
  if (sent) {
    std::unique_lock<std::mutex> pl(p->m);
    p->cv.wait(pl, [&] { return p->done; });
    reply = p->data;
  }
  lock.lock();
  wire::HelloAnswer answer;
  if (!sent || !wire::Decode(reply, &answer)) {
    s.connected = false;
    return false;
  }
  s.processId = answer.processId;
  return true;
}

}  // namespace

const std::string& HostRoot() {
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  LoadRootsLocked(s);
  return s.hostRoot;
}

const std::string& FileTreeRoot() {
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  LoadRootsLocked(s);
  return s.fileTreeRoot;
}

const std::u16string& ImagePath() {
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  LoadRootsLocked(s);
  return s.image;
}

const wire::SystemBlock* System() { return MutableSystem(); }

wire::SystemBlock* MutableSystem() {
  LinkState& s = State();
  // Fast path without the lock once mapped: the pointer never changes afterwards.
  if (s.blocksTried) return s.system;
  std::lock_guard<std::mutex> g(s.m);
  MapBlocksLocked(s);
  return s.system;
}

wire::ScreenHeader* Screen() {
  LinkState& s = State();
  if (!s.blocksTried) {
    std::lock_guard<std::mutex> g(s.m);
    MapBlocksLocked(s);
  }
  return s.screen;
}

uint16_t* ScreenPixels() {
  wire::ScreenHeader* h = Screen();
  return h ? reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(h) + wire::kScreenPixelOffset) : nullptr;
}

bool Connect(const std::u16string& commandLine) {
  LinkState& s = State();
  std::unique_lock<std::mutex> lock(s.m);
  return ConnectLocked(s, commandLine, lock);
}

bool ConnectTo(const std::string& hostRoot, const std::u16string& imagePath) {
  LinkState& s = State();
  {
    std::lock_guard<std::mutex> g(s.m);
    s.rootsLoaded = true;
    s.hostRoot = hostRoot;
    s.fileTreeRoot = hostRoot + "/fs";
    s.image = imagePath;
    s.connectTried = false;
    s.blocksTried = false;
    MapBlocksLocked(s);
  }
  return Connect(u"");
}

void Disconnect() {
  LinkState& s = State();
  int fd;
  {
    std::lock_guard<std::mutex> g(s.m);
    fd = s.fd;
    s.fd = -1;
    s.connection.reset();
    s.connected = false;
  }
  if (fd >= 0) ::shutdown(fd, SHUT_RDWR);  // the reader thread closes nothing; the fd stays reserved
}

void SetHostRootForTests(const std::string& hostRoot, bool fsIsRoot) {
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  s.rootsLoaded = true;
  s.hostRoot = fsIsRoot ? std::string() : hostRoot;
  s.fileTreeRoot = fsIsRoot ? hostRoot : hostRoot + "/fs";
  if (s.fileTreeRoot.size() > 1 && s.fileTreeRoot.back() == '/') s.fileTreeRoot.pop_back();
  s.connectTried = true;  // no device behind it
}

bool Connected() {
  LinkState& s = State();
  std::unique_lock<std::mutex> lock(s.m);
  if (!s.connected && !s.connectTried) ConnectLocked(s, u"", lock);
  return s.connected;
}

uint32_t ProcessId() {
  Connected();
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  return s.processId;
}

namespace {

// Registers a request and sends it; with `takeReading`, also takes the reading of the
// socket for its answer when nobody reads (*connection is then set). A request that
// cannot be sent is done and lost.
std::shared_ptr<PendingReply> StartRequest(uint16_t op, const std::vector<uint8_t>& payload, bool takeReading,
                                           uint32_t* seqOut, std::shared_ptr<Connection>* connection) {
  LinkState& s = State();
  auto p = std::make_shared<PendingReply>();
  int fd;
  uint32_t seq;
  {
    std::unique_lock<std::mutex> lock(s.m);
    if (!s.connected && !ConnectLocked(s, u"", lock)) {
      p->done = true;
      p->lost = true;
      return p;
    }
    fd = s.fd;
    seq = s.nextSeq++;
    s.pending[seq] = p;
    // Before the request goes out, so that its answer cannot wake the reader thread.
    if (takeReading && s.connection && TakeReading(*s.connection)) *connection = s.connection;
  }
  *seqOut = seq;
  if (!WriteFrame(s, fd, op, seq, payload)) {
    std::lock_guard<std::mutex> g(s.m);
    s.pending.erase(seq);
    p->done = true;
    p->lost = true;
    if (*connection) {
      (*connection)->reading = Reading::Idle;
      WatchSocket(**connection, true);
      connection->reset();
    }
  }
  return p;
}

}  // namespace

std::shared_ptr<PendingReply> BeginFrame(uint16_t op, const std::vector<uint8_t>& payload) {
  uint32_t seq = 0;
  std::shared_ptr<Connection> none;
  return StartRequest(op, payload, false, &seq, &none);
}

bool CallFrame(uint16_t op, const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) {
  uint32_t seq = 0;
  std::shared_ptr<Connection> reading;
  auto p = StartRequest(op, payload, true, &seq, &reading);
  if (reading) ReadOwnAnswer(State(), *reading, seq, *p);
  std::unique_lock<std::mutex> lock(p->m);
  p->cv.wait(lock, [&] { return p->done; });
  if (reply) *reply = p->lost ? std::vector<uint8_t>() : std::move(p->data);
  return !p->lost;
}

void SendFrame(uint16_t op, const std::vector<uint8_t>& payload) {
  LinkState& s = State();
  int fd;
  {
    std::unique_lock<std::mutex> lock(s.m);
    if (!s.connected && !ConnectLocked(s, u"", lock)) return;
    fd = s.fd;
  }
  WriteFrame(s, fd, op, 0, payload);
}

void SetFrameHandler(uint16_t op, FrameHandler handler) {
  LinkState& s = State();
  std::lock_guard<std::mutex> g(s.m);
  s.handlers[op] = std::move(handler);
}

}  // namespace platform::link
