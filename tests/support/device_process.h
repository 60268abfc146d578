// A real phone for end-to-end tests: `kelo-device` of this build, run headless as a
// child process in a temporary folder with the system installed on it, driven with
// control commands exactly as a person or a script would.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "device/core.h"

namespace testing_support {

class DeviceProcess {
 public:
  // Creates the phone folder with `profile`, installs the system and starts the device.
  // `autostart` false empties the profile's start-up list (no watcher at boot).
  explicit DeviceProcess(const std::string& profile = "wvga", bool autostart = false);
  ~DeviceProcess();
  DeviceProcess(const DeviceProcess&) = delete;
  DeviceProcess& operator=(const DeviceProcess&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& root() const { return root_; }
  std::string fs() const { return root_ + "/fs"; }
  device::CtlResult Ctl(const std::vector<std::string>& args) const;
  std::string CtlOk(const std::vector<std::string>& args) const;
  // Stops the device (ctl shutdown) and starts it again on the same folder.
  bool Restart();
  // The device's own process id; Kill ends it with SIGKILL, as a crash would.
  pid_t pid() const { return pid_; }
  void Kill();
  // Runs `kelo-device` with the arguments; returns its exit status and output.
  static int RunTool(const std::vector<std::string>& args, std::string* output);
  static std::string ToolPath();

 private:
  bool Start();
  void Stop();
  std::string root_;
  std::string error_;
  pid_t pid_ = 0;
};

}  // namespace testing_support
