// The watcher tests' phone: the in-process phone of the tests, made from a profile with
// extra lines, with this test process connected as the watcher (or as `image`), the
// system's install folder laid out with empty program files, and the watcher's record
// fresh for each test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/types.h"
#include "tests/support/test_device.h"

namespace watcher_tests {

inline constexpr const char16_t* kWatcherImage = u"\\Program Files\\Kelo\\Pexo2.exe";
inline constexpr const char16_t* kInstallFolder = u"\\Program Files\\Kelo";

class WatcherPhone {
 public:
  explicit WatcherPhone(const std::u16string& image = kWatcherImage, const std::string& profileLines = "");
  ~WatcherPhone();
  WatcherPhone(const WatcherPhone&) = delete;
  WatcherPhone& operator=(const WatcherPhone&) = delete;

  bool ok() const { return device_->ok(); }
  const std::string& error() const { return device_->error(); }
  std::string fs() const { return device_->fs(); }
  // Host path of a device path such as "\\Program Files\\Kelo\\kelo.exe".
  std::string HostPath(const std::string& devicePath) const { return device_->HostPath(devicePath); }
  void MakeFile(const std::string& devicePath) const;
  void RemoveFile(const std::string& devicePath) const;
  device::CtlResult Ctl(const std::vector<std::string>& args) const { return device_->Ctl(args); }
  std::string CtlOk(const std::vector<std::string>& args) const { return device_->CtlOk(args); }
  // The trace lines of one kind ("post", "start", ...), one a line.
  std::string Trace(const std::string& kind) const;
  // A UTF-16 log file of the phone as UTF-8 text (empty when it is missing).
  std::string ReadLog(const std::string& devicePath) const;

 private:
  // Held by pointer so that the phone goes before the watcher's record is made fresh again.
  std::unique_ptr<testing_support::TestDevice> device_;
};

// The watcher's window as start-up makes it, in this process: the install folder known
// (the senders of its messages are recognised by their program files there), the class
// registered and the window created. Null when it could not be created.
HWND CreateWatcherWindowHere();

// Ends the watcher's power thread, waiting in real time (the manual clock does not wait)
// until it has ended, so that no power message it still handles outlives the test; then
// destroys the watcher window and takes its quit message.
void EndWatcherWindowHere();

// Takes a quit message left in this thread's queue, so that a test that destroyed the
// watcher window leaves the queue as it found it.
void DrainQuit();

}  // namespace watcher_tests
