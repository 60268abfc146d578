// The settings tests' phone.
#include "tests/settings/store_phone.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/debug_on.h"
#include "library/vibrate.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/store_state.h"
#include "settings/pages/settings_items.h"
#include "settings/texts/format_lists.h"
#include "settings/window/settings_state.h"

namespace settings_tests {

namespace {

// The settings code keeps its state in globals of this process, so they are reset both before and
// after each phone. The program folder is emptied too, so a test has to set it after constructing
// the phone.
void FreshRecords() {
  SetMissingValues(&ConfigValues);
  StoreState = StoreStateValues{};
  VibrationLED = kNoVibrationLed;
  ProgramDebugOn = 0;
  SettingsItems = SettingsItemsValues{};
  FormatLists = FormatListsValues{};
  SettingsState.ProgramFolder[0] = 0;
}

}  // namespace

StorePhone::StorePhone() : device_("wvga", u"\\Program Files\\Kelo\\KeloSettings.exe") { FreshRecords(); }

// The body runs before device_ is destroyed, so the records are reset while the device still
// exists.
StorePhone::~StorePhone() { FreshRecords(); }

void StorePhone::EmptyKey() const {
  // Deleting comes first to drop old values; setting the placeholder then creates the key again.
  DeleteKey();
  CtlOk({"reg", "set", kConfigKey, "Placeholder", "binary", "00"});
}

// The result is ignored, so a key that is already absent is no failure.
void StorePhone::DeleteKey() const { device_.Ctl({"reg", "delete", kConfigKey}); }

void StorePhone::Set(const std::string& name, const std::string& type, const std::string& data) const {
  std::vector<std::string> args = {"reg", "set", kConfigKey, name, type};
  // Empty data is left off the command instead of being passed as an empty argument.
  if (!data.empty()) args.push_back(data);
  CtlOk(args);
}

std::string StorePhone::Get(const std::string& name) const {
  auto r = device_.Ctl({"reg", "get", kConfigKey, name});
  return r.ok ? r.text : "absent";
}

std::vector<std::string> StorePhone::Values() const {
  std::vector<std::string> lines;
  std::istringstream in(CtlOk({"reg", "list", kConfigKey}));
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '"') lines.push_back(line);  // a sub-key line has no quotes
  return lines;
}

void StorePhone::MakeFile(const std::string& devicePath) const {
  std::filesystem::path host = device_.HostPath(devicePath);
  // Opening a stream does not create folders, so missing parents are made first.
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary).put('\0');
}

}  // namespace settings_tests
