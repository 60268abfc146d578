// Making a phone folder, installing the system's files on it, and the phone's
// boot and stop: the programs of the start-up list, and ending every program.
#pragma once

#include <string>

namespace device {

class DeviceCore;

// A new phone: file tree with the seeded folders, the registry with the system's
// state values, and the named profile.
bool CreateDeviceFolder(const std::string& root, const std::string& profileName, std::string* error);
// Lays out \Program Files\Kelo: the programs found in `programDir` under the names the
// system uses, and the install content (gfx, lang.ini, packs) of `programDir`/../content;
// puts a shortcut to each program of the profile's start-up list into \Windows\StartUp.
bool InstallSystem(const std::string& root, const std::string& programDir, std::string* error);
// The phone's boot: runs what \Windows\StartUp holds, in name order (shortcuts to programs,
// and programs); a shortcut to a missing program is skipped. Journals "boot".
void BootDevice(DeviceCore& core);
// Ends every program the device started.
void StopPrograms(DeviceCore& core);

}  // namespace device
