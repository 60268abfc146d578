// Phone folder creation, installation and boot.
#include "device/folder_setup.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/files/device_paths.h"
#include "base/utf.h"
#include "device/core.h"
#include "device/journal.h"
#include "device/window_server.h"
#include "device/process_table.h"
#include "device/profile.h"
#include "device/registry_area.h"
#include "device/registry_store.h"
#include "device/system_sounds.h"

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

// The phone's start-up folder: what it holds runs at every boot.
constexpr const char16_t* kStartUpFolder = u"\\Windows\\StartUp";

// A shortcut of the phone is one line of text: the length of the command, "#", and the
// command: a quoted program path followed by its parameters, e.g. 20#"\Windows\prog.exe" -x
std::string ShortcutText(const std::string& target) {
  std::string command = "\"" + target + "\"";
  return std::to_string(command.size()) + "#" + command;
}

// The program and parameters of a shortcut's text; false when it is not a shortcut. An
// unquoted command ends at its first blank.
bool ParseShortcut(std::string text, std::string* target, std::string* parameters) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  size_t hash = text.find('#');
  if (hash == std::string::npos || hash == 0) return false;
  for (size_t i = 0; i < hash; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::string command = text.substr(hash + 1);
  size_t end;
  if (!command.empty() && command[0] == '"') {
    end = command.find('"', 1);
    if (end == std::string::npos) return false;
    *target = command.substr(1, end - 1);
    ++end;
  } else {
    end = command.find(' ');
    *target = command.substr(0, end);
  }
  *parameters = end == std::string::npos || end >= command.size() ? "" : command.substr(end);
  size_t first = parameters->find_first_not_of(' ');
  *parameters = first == std::string::npos ? "" : parameters->substr(first);
  return !target->empty();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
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
  if (profile.directDraw == wire::DirectDraw::Present) Touch(windows / "ddraw.dll");
  if (profile.wheel) Touch(windows / "HTCAPI.dll");
  // The process list, the radio functions, the personal store's contact search and the SIM
  // manager are on every phone of the profiles.
  Touch(windows / "toolhelp.dll");
  Touch(windows / "ossvcs.dll");
  Touch(windows / "pimstore.dll");
  Touch(windows / "cellcore.dll");
  Touch(windows / "aygshell.dll");
  // The phone's own programs that the lock screen opens (their stand-ins).
  Touch(windows / "tmail.exe");
  Touch(windows / "cprog.exe");
  Touch(windows / "tasks.exe");
  // The phone's own sounds, for the sound items to choose from.
  if (!WriteSystemSounds(windows.string(), error)) return false;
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
  // The profile's start-up programs get their shortcuts in the start-up folder.
  Profile profile;
  if (!LoadProfile(folder.profileFile(), &profile, error)) return false;
  fs::path startUp = fs::path(folder.fs()) / "Windows" / "StartUp";
  if (!profile.startup.empty()) {
    fs::create_directories(startUp, ec);
    if (ec) {
      *error = startUp.string() + ": " + ec.message();
      return false;
    }
  }
  for (const auto& program : profile.startup) {
    std::string target = base::Utf16ToUtf8(program);
    std::string name = target.substr(target.find_last_of('\\') + 1);
    name = name.substr(0, name.rfind('.')) + ".lnk";
    std::ofstream link(startUp / name, std::ios::binary | std::ios::trunc);
    link << ShortcutText(target);
    if (!link) {
      *error = (startUp / name).string() + ": cannot be written";
      return false;
    }
  }
  // The content: the normal-resolution set, and on a phone of 192 dpi or more the
  // high-resolution pictures laid over it.
  bool hires = profile.dpi >= 192;
  fs::path build = fs::path(programDir).parent_path();
  for (const char* set : {"content", "content-hires"}) {
    fs::path content = build / set;
    if (!fs::exists(content) || (!hires && std::string(set) == "content-hires")) continue;
    fs::copy(content, target, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
      *error = content.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

void BootDevice(DeviceCore& core) {
  JournalEntry e;
  e.tick = core.Tick();
  e.kind = "boot";
  e.from = "device";
  e.text = "boot=" + std::to_string(core.bootCount());
  core.journal().Add(e);
  // The phone comes up on its home screen.
  core.windows().SetForeground(core.windows().desktop());
  base::ResolvedPath folder;
  if (base::ResolveDevicePathIn(core.folder().fs(), kStartUpFolder, &folder) != 0 || !folder.exists ||
      !folder.isDirectory)
    return;
  std::vector<fs::path> entries;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder.host, ec))
    if (entry.is_regular_file(ec)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end(),
            [](const fs::path& a, const fs::path& b) { return Lower(a.filename().string()) < Lower(b.filename().string()); });
  for (const auto& entry : entries) {
    std::string name = entry.filename().string();
    std::string extension = Lower(entry.extension().string());
    std::string target, parameters;
    if (extension == ".lnk") {
      std::ifstream f(entry, std::ios::binary);
      std::stringstream text;
      text << f.rdbuf();
      if (!ParseShortcut(text.str(), &target, &parameters)) continue;
    } else if (extension == ".exe") {
      target = base::Utf16ToUtf8(kStartUpFolder) + "\\" + name;
    } else {
      continue;
    }
    // A shortcut to a program that is not there is skipped quietly, as on a phone.
    std::u16string path = base::Utf8ToUtf16(target);
    base::ResolvedPath rp;
    if (base::ResolveDevicePathIn(core.folder().fs(), path, &rp) != 0 || !rp.exists) continue;
    uint32_t error = 0, id = 0;
    core.processes().Start(path, base::Utf8ToUtf16(parameters), 1, nullptr, &error, &id);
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
