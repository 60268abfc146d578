// Phone folder creation, installation and boot.
#include "device/folder_setup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "device/core.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "device/registry_area.h"
#include "device/registry_store.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace device {
namespace {

// The programs of the system: build name -> installed name.
const struct {
  const char* built;
  const char* installed;
} kPrograms[] = {
    {"kelo", "kelo.exe"},
    {"pexo2", "Pexo2.exe"},
    {"kelosettings", "KeloSettings.exe"},
    {"keloc", "keloc.exe"},
};

bool Touch(const fs::path& p) {
  std::ofstream f(p, std::ios::app);
  return static_cast<bool>(f);
}

}  // namespace

bool CreateDeviceFolder(const std::string& root, const std::string& profileName, std::string* error) {
  Profile profile;
  if (!ProfileFromName(profileName, &profile, error)) return false;
  std::error_code ec;
  DeviceFolder folder{root};
  fs::create_directories(folder.fs(), ec);
  if (ec) {
    *error = folder.fs() + ": " + ec.message();
    return false;
  }
  for (const char* dir : {"Windows", "Program Files/Kelo", "My Documents/My Pictures", "Application Data", "Temp"}) {
    fs::create_directories(fs::path(folder.fs()) / dir, ec);
    if (ec) {
      *error = folder.fs() + "/" + dir + ": " + ec.message();
      return false;
    }
  }
  // Marker files of the platform modules the profile has.
  fs::path windows = fs::path(folder.fs()) / "Windows";
  if (profile.gx) Touch(windows / "GX.dll");
  if (profile.directDraw == 0) Touch(windows / "ddraw.dll");
  if (!SaveProfile(folder.profileFile(), profile, error)) return false;
  RegistryStore registry(folder.registryFile());
  if (!fs::exists(folder.registryFile()) || !registry.Load(error)) {
    if (fs::exists(folder.registryFile())) return false;
  }
  SeedSystemValues(registry);
  return registry.Save(error);
}

bool InstallSystem(const std::string& root, const std::string& programDir, std::string* error) {
  DeviceFolder folder{root};
  fs::path target = fs::path(folder.fs()) / "Program Files" / "Kelo";
  std::error_code ec;
  if (!fs::exists(folder.profileFile())) {
    *error = root + ": not a phone folder (run `kelo-device create` first)";
    return false;
  }
  fs::create_directories(target, ec);
  int installed = 0;
  for (const auto& p : kPrograms) {
    fs::path from = fs::path(programDir) / p.built;
    if (!fs::exists(from)) continue;
    fs::copy_file(from, target / p.installed, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = (target / p.installed).string() + ": " + ec.message();
      return false;
    }
    ++installed;
  }
  if (installed == 0) {
    *error = "no programs found in " + programDir;
    return false;
  }
  fs::path content = fs::path(programDir).parent_path() / "content";
  if (fs::exists(content)) {
    fs::copy(content, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = content.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void BootDevice(DeviceCore& core) {
  // Entries that are not installed (yet) are skipped quietly, as a phone skips a missing start-up link.
  for (const auto& path : core.profile().startup) {
    platform::ResolvedPath rp;
    if (platform::ResolveDevicePathIn(core.folder().fs(), path, &rp) != 0 || !rp.exists) continue;
    uint32_t error = 0, id = 0;
    core.processes().Start(path, u"", 1, nullptr, &error, &id);
  }
}

void StopPrograms(DeviceCore& core) {
  for (const auto& r : core.processes().list())
    if (r.running && r.hostPid > 0) ::kill(r.hostPid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    bool any = false;
    core.processes().Reap();
    for (const auto& r : core.processes().list())
      if (r.running && r.hostPid > 0) any = true;
    if (!any) return;
    ::usleep(20000);
  }
  for (const auto& r : core.processes().list())
    if (r.running && r.hostPid > 0) ::kill(r.hostPid, SIGKILL);
  core.processes().Reap();
}

}  // namespace device
