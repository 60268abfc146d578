// The phone folder's lock: flock on run/device.lock, the holder's pid as its content.
#include "device/phone_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "device/core.h"

namespace device {
namespace {

std::string LockPath(const std::string& root) { return DeviceFolder{root}.run() + "/device.lock"; }

int HolderPid(int fd) {
  char text[24] = {};
  ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  return n > 0 ? std::atoi(text) : 0;
}

}  // namespace

PhoneLock::~PhoneLock() {
  if (fd_ >= 0) ::close(fd_);  // the lock goes with the descriptor
}

bool PhoneLock::Take(const std::string& root, std::string* error) {
  ::mkdir(DeviceFolder{root}.run().c_str(), 0755);
  std::string path = LockPath(root);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int pid = HolderPid(fd);
    ::close(fd);
    *error = "a phone is already running at " + root + (pid > 0 ? " (process " + std::to_string(pid) + ")" : "");
    return false;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    *error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool RunningPhone(const std::string& root, int* pid) {
  int fd = ::open(LockPath(root).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool running = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  *pid = running ? HolderPid(fd) : 0;
  ::close(fd);  // a lock taken here only to look goes with the descriptor
  return running;
}

}  // namespace device
