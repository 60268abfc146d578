// The settings export that every Save writes, read back by a parser of its own dialect: the
// main key's values as the key holds them after the Save (never the PIN, DebugOn or the sleep
// timer), the line forms of bytes, numbers and texts (a long text whole, backslashes as they
// are), the two sub-key sections only while their keys exist, and an export that cannot be
// written leaving the Save whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "library/scale_pixels.h"
#include "library/vibrate.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "settings/export/reg_file.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/save_settings.h"
#include "settings/store/store_state.h"
#include "tests/settings/store_phone.h"
#include "tests/support/log_files.h"
#include "tests/support/reg_text_file.h"

namespace {

using settings_tests::kConfigKey;
using settings_tests::StorePhone;
using testing_support::ReadRegTextFile;
using testing_support::RegTextFile;
using testing_support::RegTextValue;

const std::string kMainKey = "HKEY_CURRENT_USER\\Software\\Dovra\\Kelo";
const std::string kExportPath = "\\Program Files\\Kelo\\kelo Settings.reg";

class SettingsExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    SetPixelScaleShift(1);
    VibrationLED = FindVibrationLed(&StoreState.LedMax);
    phone.EmptyKey();
  }
  RegTextFile SaveAndRead() {
    LoadAllSettings();
    SaveAllSettings();
    return ReadRegTextFile(phone.device().HostPath(kExportPath));
  }
  const RegTextValue* Find(const RegTextFile& file, const std::string& section, const std::string& name) {
    const auto* s = file.Find(section);
    if (!s) return nullptr;
    for (const RegTextValue& v : s->values)
      if (v.name == name) return &v;
    return nullptr;
  }
  StorePhone phone;
};

// `reg get` marks a text stored with its terminator as sz0; the export cannot tell the two.
std::string WithoutTerminatorMark(std::string got) {
  if (got.rfind("sz0", 0) == 0) got.erase(2, 1);
  return got;
}

TEST_F(SettingsExport, HoldsEveryMainValueAsTheKeyHoldsItAfterTheSaveAndNeverThePin) {
  phone.Set("DebugOn", "binary", "01");
  phone.Set("PasswordLock", "binary", "01");
  phone.Set("SavedPassword", "binary", "31 32 33 34");
  phone.Set("SleepTimer", "binary", "00 11 22 33 44 55 66 01");
  phone.Set("Wallpaper", "sz", "\\My Documents\\My Pictures\\sea.jpg");
  phone.Set("LockSound", "sz", "\\Program Files\\Kelo\\lock.wav");
  phone.Set("CanonicalPrefix", "dword", "82");
  phone.Set("ClockPath", "sz", "clockH\\");
  const RegTextFile file = SaveAndRead();
  ASSERT_TRUE(file.ok) << file.problem;
  EXPECT_EQ(file.version, "Windows Registry Editor Version 5.00");
  ASSERT_EQ(file.sections.size(), 1u);  // no sub-keys: the file ends with the main values
  const auto& main = file.sections[0];
  EXPECT_EQ(main.key, kMainKey);
  ASSERT_EQ(main.values.size(), 92u);
  EXPECT_EQ(main.values.back().name, "DelayBootUpMS");
  EXPECT_TRUE(file.endsWithLineEnd);

  std::set<std::string> exported;
  for (const RegTextValue& v : main.values) {
    EXPECT_TRUE(exported.insert(v.name).second) << v.name << " twice";
    // A path the key does not hold is exported empty.
    const std::string got = phone.Get(v.name);
    EXPECT_EQ(v.AsRegGet(), got == "absent" ? "sz" : WithoutTerminatorMark(got)) << v.name;
  }
  for (const char* secret : {"SavedPassword", "DebugOn", "SleepTimer"}) EXPECT_EQ(exported.count(secret), 0u) << secret;
  // Every value the key holds after the Save is there, but for the three above.
  for (const std::string& line : phone.Values()) {
    const std::string name = line.substr(1, line.find('"', 1) - 1);
    if (name == "SavedPassword" || name == "DebugOn" || name == "SleepTimer" || name == "Placeholder") continue;
    EXPECT_EQ(exported.count(name), 1u) << name << " is not exported";
  }
  // The PIN went to the key in its protected form, and its digits are nowhere in the export.
  EXPECT_NE(phone.Get("SavedPassword"), "absent");
  const std::string raw = testing_support::ReadUtf16Text(phone.device().HostPath(kExportPath));
  EXPECT_EQ(raw.find("1234"), std::string::npos);
}

TEST_F(SettingsExport, WritesEachFormWithItsDigitsAndTextsAsTheyAre) {
  struct Case {
    const char* name;
    const char* type;
    const char* stored;
    const char* form;
    const char* data;
  } cases[] = {
      {"CanonicalPrefix", "dword", "82", "dword", "00000052"},
      {"AppointmentDays", "binary", "64", "hex", "64"},
      {"VibrationLED", "binary", "FF", "hex", "ff"},
      {"OffLCD", "binary", "0A", "hex", "0a"},
      {"ClockPath", "sz", "clockH\\", "text", "clockH\\"},
      {"DateFormat", "sz", "d\"M\"", "text", "d\"M\""},
      {"AppointmentDateFormat", "sz", "", "text", ""},
  };
  for (const Case& c : cases) phone.Set(c.name, c.type, c.stored);
  const RegTextFile file = SaveAndRead();
  ASSERT_TRUE(file.ok) << file.problem;
  for (const Case& c : cases) {
    const RegTextValue* v = Find(file, kMainKey, c.name);
    ASSERT_NE(v, nullptr) << c.name;
    EXPECT_EQ(v->form, c.form) << c.name;
    EXPECT_EQ(v->data, c.data) << c.name;
  }
}

TEST_F(SettingsExport, ALongPathIsWrittenWhole) {
  std::string path = "\\Storage Card\\";
  while (path.size() < 255) path += "Holiday pictures\\";
  path = path.substr(0, 255) + ".jpg";  // 259 characters: a line of over 270 units
  phone.Set("WallpaperL", "sz", path);
  const RegTextFile file = SaveAndRead();
  ASSERT_TRUE(file.ok) << file.problem;
  const RegTextValue* v = Find(file, kMainKey, "WallpaperL");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->data, path);
}

TEST_F(SettingsExport, TheSubKeySectionsHoldTheirValuesInOrderAndOnlyWhileTheirKeysExist) {
  const std::string exceptions = std::string(kConfigKey) + "\\Exceptions";
  const std::string programs = std::string(kConfigKey) + "\\QxVEXE";
  phone.CtlOk({"reg", "set", exceptions, "ExceptionEXE00", "sz", "tomtom.exe"});
  phone.CtlOk({"reg", "set", exceptions, "ExceptionEXE01", "sz", ""});
  phone.CtlOk({"reg", "set", exceptions, "ExceptionEXE03", "sz", "camera.exe"});
  phone.CtlOk({"reg", "set", exceptions, "ExceptionEXE05", "sz", std::string(300, 'x') + ".exe"});  // too long
  phone.CtlOk({"reg", "set", programs, "0File", "sz", "\\Windows\\tmail.exe"});
  phone.CtlOk({"reg", "set", programs, "0Parameters", "sz", "-service \"SMS\""});
  phone.CtlOk({"reg", "set", programs, "2File", "sz", "\\Windows\\calendar.exe"});
  RegTextFile file = SaveAndRead();
  ASSERT_TRUE(file.ok) << file.problem;
  ASSERT_EQ(file.sections.size(), 3u);
  EXPECT_EQ(file.sections[1].key, kMainKey + "\\Exceptions");
  std::vector<std::string> lines;
  for (const RegTextValue& v : file.sections[1].values) lines.push_back(v.name + "=" + v.data);
  EXPECT_EQ(lines, (std::vector<std::string>{"ExceptionEXE00=tomtom.exe", "ExceptionEXE01=", "ExceptionEXE03=camera.exe"}));
  EXPECT_EQ(file.sections[2].key, kMainKey + "\\QxVEXE");
  lines.clear();
  for (const RegTextValue& v : file.sections[2].values) lines.push_back(v.name + "=" + v.data);
  EXPECT_EQ(lines, (std::vector<std::string>{"0File=\\Windows\\tmail.exe", "0Parameters=-service \"SMS\"",
                                             "2File=\\Windows\\calendar.exe"}));

  // Without the Exceptions key the file ends with the main values, QxVEXE or not.
  phone.CtlOk({"reg", "delete", exceptions});
  file = SaveAndRead();
  ASSERT_TRUE(file.ok) << file.problem;
  EXPECT_EQ(file.sections.size(), 1u);
  EXPECT_TRUE(file.endsWithLineEnd);
}

TEST_F(SettingsExport, AnExportThatCannotBeWrittenLeavesTheSaveWholeAndWritesNothing) {
  // The old export is read-only: it cannot be created anew.
  LoadAllSettings();
  SaveAllSettings();
  const std::string host = phone.device().HostPath(kExportPath);
  ASSERT_TRUE(ReadRegTextFile(host).ok);
  phone.CtlOk({"attr", kExportPath, "+r"});
  const auto before = std::filesystem::file_size(host);
  phone.Set("AppointmentDays", "binary", "1E");
  LoadAllSettings();
  ConfigValues.AppointmentDays = 40;
  SaveAllSettings();
  EXPECT_EQ(phone.Get("AppointmentDays"), "binary 28");
  EXPECT_EQ(std::filesystem::file_size(host), before);
  const RegTextFile kept = ReadRegTextFile(host);
  const RegTextValue* v = Find(kept, kMainKey, "AppointmentDays");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->data, "07");  // the first Save's value, left as it was
  phone.CtlOk({"attr", kExportPath, "-r"});

  // A name whose full path does not fit: no file, and every write after it does nothing.
  RegFile holder;
  const std::u16string longName(300, u'a');
  OpenRegFile(holder, longName.c_str());
  EXPECT_EQ(holder.file, nullptr);
  WriteRegString(holder, u"Name", u"text");
  ReleaseRegFile(holder);
}

}  // namespace
