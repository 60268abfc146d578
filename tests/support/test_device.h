// An emulated phone for in-process tests: a temporary phone folder, the device core
// and its socket server on a background thread, and this test process connected to
// it as one program (the device counts it as a program it started). Control commands go
// over the socket as `kelo-device ctl` sends them.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/core.h"
#include "tests/support/temp_folder.h"  // TestDevice removes its own folder

namespace testing_support {

class TestDevice {
 public:
  // `profile` as `kelo-device create --profile`, with `profileLines` added to the
  // folder's profile; the test process connects as `image`.
  explicit TestDevice(const std::string& profile = "wvga",
                      const std::u16string& image = u"\\Program Files\\Kelo\\kelo.exe", bool connect = true,
                      const std::string& profileLines = "");
  ~TestDevice();
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& root() const { return root_; }
  std::string fs() const { return root_ + "/fs"; }
  // Host path of a device path under fs (no case folding: for files the test makes itself).
  std::string HostPath(const std::string& devicePath) const;
  device::CtlResult Ctl(const std::vector<std::string>& args) const;
  // The text of a command that must succeed (the test fails otherwise).
  std::string CtlOk(const std::vector<std::string>& args) const;

 private:
  std::string root_;
  std::string error_;
  std::unique_ptr<device::DeviceCore> core_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

// The text of a control command to the phone in `root` that must succeed (the test fails
// otherwise, naming the command and the answer).
std::string CtlOkAt(const std::string& root, const std::vector<std::string>& args);

}  // namespace testing_support
