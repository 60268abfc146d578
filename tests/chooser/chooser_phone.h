// An in-process phone for the chooser's code: the device of a profile with this test process
// connected as keloc.exe of the install folder, the default skin of this build in its gfx
// folder, a full-screen window with the chooser's display on it and the chooser's start-up
// values (settings, grid sizes, skin, texts, layout) as InitChooserInstance makes them.
#pragma once

#include <memory>
#include <string>

#include "tests/support/test_device.h"

namespace chooser_phone {

class ChooserPhone {
 public:
  explicit ChooserPhone(const std::string& profile = "wvga");
  ~ChooserPhone();
  ChooserPhone(const ChooserPhone&) = delete;
  ChooserPhone& operator=(const ChooserPhone&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  testing_support::TestDevice& device() { return *device_; }
  // Host path of a device path (for files the test makes).
  std::string Host(const std::string& devicePath) const { return device_->HostPath(devicePath); }
  // An empty file at the device path, its folders made on the way.
  void MakeFile(const std::string& devicePath) const;
  void MakeFolder(const std::string& devicePath) const;
  // The start path parsed as a start or a request would parse it.
  void Parse(const std::u16string& startPath) const;

 private:
  std::unique_ptr<testing_support::TestDevice> device_;
  std::string error_;
};

}  // namespace chooser_phone
