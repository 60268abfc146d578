// The watcher's stand-in of the end-to-end tests: the test peer installed as Pexo2.exe beside
// Kelo, so that what it hands on to Kelo comes from the watcher's program, and a device-owned
// "Pexo2" window that receives Kelo's own posts to the watcher (the peer would take some of
// their numbers for its own requests).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/device_process.h"

namespace watcher_stand_in {

// Installs and runs the peer as the watcher, and the window that records Kelo's posts.
inline void StartWatcherStandIn(const testing_support::DeviceProcess& phone) {
  std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer",
                             phone.fs() + "/Program Files/Kelo/Pexo2.exe",
                             std::filesystem::copy_options::overwrite_existing);
  phone.CtlOk({"run", "\\Program Files\\Kelo\\Pexo2.exe", "WatcherPeer"});
  phone.CtlOk({"wait-window", "WatcherPeer", "5000"});
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
}

// The watcher posts `msg` (wParam 0, lParam 0) to Kelo.
inline void WatcherPostsToKelo(const testing_support::DeviceProcess& phone, uint32_t msg) {
  char m[16];
  std::snprintf(m, sizeof m, "0x%X", msg);
  phone.CtlOk({"post", "WatcherPeer", "0x800A", m, "2"});  // WM_APP + 10: hand on to "Kelo"
}

}  // namespace watcher_stand_in
