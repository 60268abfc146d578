// An in-process phone for the settings program's screens: the device of a profile,
// optionally turned, with the default skin of this build in \Program Files\Kelo\gfx, the
// phone's clock at a fixed time, a configuration key that holds no value the program reads,
// a full-screen window with the program's display on it, and the program's start-up run up
// to its first frame (the settings, skin, texts, items, main list and layout). Each screen
// is then shown by the frame the tick presents.
#pragma once

#include <memory>
#include <string>

#include "tests/support/test_device.h"

namespace settings_screen_phone {

class SettingsScreenPhone {
 public:
  // `degrees`: the screen is turned before the program starts on it.
  SettingsScreenPhone(const std::string& profile, int degrees);
  ~SettingsScreenPhone();
  SettingsScreenPhone(const SettingsScreenPhone&) = delete;
  SettingsScreenPhone& operator=(const SettingsScreenPhone&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  testing_support::TestDevice& device() { return *device_; }
  // Sets a value of the configuration key (`reg set` arguments after the key).
  void Set(const std::string& name, const std::string& type, const std::string& data) const;
  // The start-up's screens as InitSettingsInstance makes them; again after a change of the
  // settings.
  void StartScreens();
  // The main list, or page 0..13, shown at rest and presented by one tick's frame.
  void ShowMainList();
  void ShowPage(int page);
  // The screen as a PNG in the phone's folder; returns its host path.
  std::string Screenshot(const std::string& name);

 private:
  std::unique_ptr<testing_support::TestDevice> device_;
  std::string error_;
};

}  // namespace settings_screen_phone
