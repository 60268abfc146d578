// An in-process phone for the lock screen's layout and wallpaper tests: the device of a
// profile, optionally turned, with the default skin of this build in
// \Program Files\Kelo\gfx, the settings read from an empty configuration, a full-screen
// window and the lock screen's display on it, the layout's start values as start-up sets
// them, and every picture and text the layout measures emptied.
#pragma once

#include <memory>
#include <string>

#include "tests/support/test_device.h"

namespace lock_screen_phone {

class LockScreenPhone {
 public:
  // `degrees`: the screen is turned before the lock screen starts on it.
  LockScreenPhone(const std::string& profile, int degrees);
  ~LockScreenPhone();
  LockScreenPhone(const LockScreenPhone&) = delete;
  LockScreenPhone& operator=(const LockScreenPhone&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  testing_support::TestDevice& device() { return *device_; }
  // Host path of a file inside \Program Files\Kelo.
  std::string InstallPath(const std::string& relative) const;
  // Writes bytes to a file inside \Program Files\Kelo (folders made as needed).
  void WriteInstallFile(const std::string& relative, const std::string& bytes) const;
  // Turns the device and lays the display out for it, as the lock window does on a turn.
  void Turn(int degrees);

 private:
  std::unique_ptr<testing_support::TestDevice> device_;
  std::string error_;
};

// Empties every surface the layout measures and the wallpaper, and resets the layout's
// inputs (clock face, flags, slider) to their program-start values.
void ResetLayoutInputs();

}  // namespace lock_screen_phone
