// The socket to the device and the shared memory it publishes.
//
// One connection per process. Any thread may make a request; a reader thread
// takes every frame off the socket: replies go to the request waiting for them,
// device events to the handler registered for their op.
#include "platform/link/device_link.h"

#include <fcntl.h>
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

bool ReadAll(int fd, uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::recv(fd, p, n, 0);
    if (r == 0) return false;
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += r;
    n -= static_cast<size_t>(r);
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

void ReaderLoop(int fd) {
  LinkState& s = State();
  for (;;) {
    wire::FrameHeader h;
    if (!ReadAll(fd, reinterpret_cast<uint8_t*>(&h), sizeof h) || h.length > wire::kMaxPayload) break;
    std::vector<uint8_t> payload(h.length);
    if (h.length && !ReadAll(fd, payload.data(), h.length)) break;
    if (h.op == wire::kReplyOp) {
      std::shared_ptr<PendingReply> p;
      {
        std::lock_guard<std::mutex> g(s.m);
        auto it = s.pending.find(h.seq);
        if (it != s.pending.end()) {
          p = it->second;
          s.pending.erase(it);
        }
      }
      if (!p) continue;
      std::function<void()> wake;
      {
        std::lock_guard<std::mutex> g(p->m);
        p->data = std::move(payload);
        p->done = true;
        wake = p->wake;
        p->cv.notify_all();
      }
      if (wake) wake();
      continue;
    }
    FrameHandler handler;
    {
      std::lock_guard<std::mutex> g(s.m);
      auto it = s.handlers.find(h.op);
      if (it != s.handlers.end()) handler = it->second;
    }
    if (handler) handler(payload);
  }
  FailAllPending(s);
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
  s.fd = fd;
  s.connected = true;
  std::thread(ReaderLoop, fd).detach();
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

std::shared_ptr<PendingReply> BeginFrame(uint16_t op, const std::vector<uint8_t>& payload) {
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
  }
  if (!WriteFrame(s, fd, op, seq, payload)) {
    std::lock_guard<std::mutex> g(s.m);
    s.pending.erase(seq);
    p->done = true;
    p->lost = true;
  }
  return p;
}

bool CallFrame(uint16_t op, const std::vector<uint8_t>& payload, std::vector<uint8_t>* reply) {
  auto p = BeginFrame(op, payload);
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
