// One control command over the device socket.
#include "device/ctl_client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace device {
namespace {

// Carries one control command to the device's Unix socket and blocks until the answer is complete.
// SendControl sends a single request frame with sequence number 1, then reads header and payload
// pairs through ReadAll until a reply without the more flag ends the exchange. ReadAll repeats
// recv because a stream socket may deliver a frame in pieces, and it returns false when the
// connection ends or fails.
bool ReadAll(int fd, void* p, size_t n) {
  auto* b = static_cast<uint8_t*>(p);
  while (n > 0) {
    ssize_t r = ::recv(fd, b, n, 0);
    if (r <= 0) return false;
    b += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

std::string WorkingFolder() {
  std::vector<char> folder(4096);
  return getcwd(folder.data(), folder.size()) ? std::string(folder.data()) : std::string();
}

}  // namespace

CtlResult SendControl(const std::string& root, const std::vector<std::string>& args,
                      const std::function<void(const std::string&)>& onPart) {
  std::string path = DeviceFolder{root}.socketPath();
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The terminator must fit too: where sun_path has 108 bytes, as on Linux, the longest path
  // accepted is 107 characters.
  if (path.size() >= sizeof addr.sun_path) return CtlResult::Error("bad device folder");
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return CtlResult::Error("no socket");
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return CtlResult::Error("no device running at " + root);
  }
  std::vector<uint8_t> request = wire::Encode(wire::ControlRequest{args, WorkingFolder()});
  wire::FrameHeader h{static_cast<uint32_t>(request.size()), wire::ControlRequest::kOp, 0, 1};
  std::vector<uint8_t> buf(sizeof h);
  std::memcpy(buf.data(), &h, sizeof h);
  buf.insert(buf.end(), request.begin(), request.end());
  // This result stands when the send falls short, a read fails or a header announces more than
  // kMaxPayload.
  CtlResult result = CtlResult::Error("the device closed the connection");
  wire::FrameHeader rh;
  bool sent = ::send(fd, buf.data(), buf.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(buf.size());
  // Only the answer counts: anything else the device sends this connection is passed over.
  std::vector<uint8_t> payload;
  while (sent && ReadAll(fd, &rh, sizeof rh) && rh.length <= wire::kMaxPayload) {
    payload.assign(rh.length, 0);
    if (rh.length && !ReadAll(fd, payload.data(), rh.length)) break;
    // The payload has already been read here, so skipping the frame leaves the stream at the next
    // header.
    if (rh.op != wire::kReplyOp || rh.seq != 1) continue;
    wire::ControlAnswer answer;
    if (!wire::Decode(payload, &answer)) {
      result = CtlResult::Error("malformed answer");
      break;
    }
    if (answer.more) {
      if (onPart) onPart(answer.text);
      continue;
    }
    result = CtlResult{answer.ok, answer.text};
    break;
  }
  ::close(fd);
  return result;
}

}  // namespace device
