// The one running phone of a phone folder: a lock on run/device.lock that the running
// device holds for its whole life (the kernel lets go of it however the device ends),
// with the device's process id written in it.
#pragma once

#include <string>

namespace device {

class PhoneLock {
 public:
  PhoneLock() = default;
  ~PhoneLock();
  PhoneLock(const PhoneLock&) = delete;
  PhoneLock& operator=(const PhoneLock&) = delete;

  // Takes the folder's lock for this process; false with *error ("a phone is already
  // running at DIR (process N)") when another device holds it.
  bool Take(const std::string& root, std::string* error);

 private:
  int fd_ = -1;
};

// Whether a device runs at `root`, with its process id (0 when it cannot be read).
bool RunningPhone(const std::string& root, int* pid);

}  // namespace device
