// The watcher's configuration on a phone: a fresh phone's boot fills the configuration key
// with every default (after the first-run notice), and a later boot repairs only what is
// missing or of the wrong size, keeping long texts and long program names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/text_count.h"

namespace {

const char* kConfig = "HKCU\\Software\\Dovra\\Kelo";
const char* kExceptions = "HKCU\\Software\\Dovra\\Kelo\\Exceptions";
const char* kQxV = "HKCU\\Software\\Dovra\\Kelo\\QxVEXE";

// The values that only the lock screen writes for itself.
bool IsKeloOwn(const std::string& line) {
  return line.rfind("\"LastLockTime\"", 0) == 0 || line.rfind("\"LastFenuControl\"", 0) == 0 ||
         line.rfind("\"DialNumber\"", 0) == 0;
}

class WatcherSettingsOnAPhone : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  }
  std::string Get(const char* key, const std::string& name) {
    auto r = phone.Ctl({"reg", "get", key, name});
    return r.ok ? r.text : "absent";
  }
  // The configuration key's own values (no sub-keys, nothing Kelo writes for itself).
  std::vector<std::string> Values() {
    std::vector<std::string> values;
    std::istringstream list(phone.CtlOk({"reg", "list", kConfig}));
    for (std::string line; std::getline(list, line);)
      if (!line.empty() && line[0] == '"' && !IsKeloOwn(line)) values.push_back(line);
    return values;
  }
  testing_support::DeviceProcess phone{"wvga", true};
};

TEST_F(WatcherSettingsOnAPhone, AFreshPhonesBootFillsTheConfigurationWithTheDefaults) {
  std::string boxes = phone.CtlOk({"messageboxes"});
  EXPECT_EQ(testing_support::Count(boxes, "caption=\"Kelo 1.0\""), 2) << boxes;
  std::vector<std::string> values = Values();
  EXPECT_EQ(values.size(), 92u) << phone.CtlOk({"reg", "list", kConfig});
  const std::pair<const char*, const char*> expected[] = {
      {"AutoStart", "binary 01"},
      {"BlankStart", "binary 01"},
      {"IdleStart", "binary 01"},
      {"ACBlankStart", "binary 00"},
      {"BatteryOnTop", "binary 00"},
      {"OffLCD", "binary 11"},
      {"DisplayMode", "binary 02"},
      {"AppointmentDays", "binary 07"},
      {"CurtainAlpha", "binary 0F"},
      {"NoKeyBoardHook", "binary 01"},
      {"PasswordLock", "binary 00"},
      {"VibrationLED", "binary 01"},  // the phone's two LEDs: the last one vibrates
      {"BlankOnTalkDelayMS", "dword 0x0000012C 300"},
      {"CanonicalPrefix", "dword 0x00000001 1"},
      {"WakeUpDelayMS", "dword 0x000001F4 500"},
      {"PasswordTime", "dword 0x00000000 0"},
      {"DelayUnknownCallerMS", "dword 0x00000FA0 4000"},
      {"DelayBootUpMS", "dword 0x00001388 5000"},
      {"TimeFormat", "sz H':'mm"},
      {"Time2Format", "sz H':'mm"},
      {"DateFormat", "sz dddd', 'd MMMM"},
      {"AppointmentTimeFormat", "sz h':'mmt"},
      {"AppointmentDateFormat", "sz"},
      {"ClockPath", "sz clock\\"},
      {"Clock2Path", "sz"},
      {"Wallpaper", "sz"},
      {"UnlockRunEXE", "sz"},
      {"DebugOn", "absent"},
      {"IncomingText", "absent"},
  };
  for (const auto& [name, form] : expected) EXPECT_EQ(Get(kConfig, name), form) << name;
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE00"), "sz iexplore.exe");
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE05"), "sz wmplayer.exe");
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE06"), "sz");
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE19"), "sz");
  EXPECT_EQ(Get(kQxV, "0File"), "sz");
  EXPECT_EQ(Get(kQxV, "8Parameters"), "sz");
}

TEST_F(WatcherSettingsOnAPhone, ALaterBootRepairsOnlyWhatIsMissingOrOfTheWrongSize) {
  const std::string clock = std::string(45, 'c') + "\\";
  const std::string program = std::string(60, 'x') + ".exe";
  const std::string format = std::string(150, 'd');
  phone.CtlOk({"reg", "delete", kConfig, "ShowTask"});
  phone.CtlOk({"reg", "set", kConfig, "AutoStart", "dword", "0"});
  phone.CtlOk({"reg", "set", kConfig, "WakeUpDelayMS", "dword", "30000"});
  phone.CtlOk({"reg", "set", kConfig, "BlankOnTalkDelayMS", "binary", "10"});  // one byte is no delay
  phone.CtlOk({"reg", "set", kConfig, "ClockPath", "sz", clock});
  phone.CtlOk({"reg", "set", kConfig, "DateFormat", "sz", format});
  phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE02", "sz", program});
  phone.CtlOk({"reg", "delete", kExceptions, "ExceptionEXE03"});
  EXPECT_EQ(phone.CtlOk({"reboot"}), "boot=2");
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  EXPECT_EQ(Get(kConfig, "ShowTask"), "binary 01");
  EXPECT_EQ(Get(kConfig, "AutoStart"), "binary 01");
  EXPECT_EQ(Get(kConfig, "WakeUpDelayMS"), "dword 0x00007530 30000");  // limited in use only
  EXPECT_EQ(Get(kConfig, "BlankOnTalkDelayMS"), "dword 0x0000012C 300");  // written whole, not merged into
  EXPECT_EQ(Get(kConfig, "ClockPath"), "sz " + clock);
  EXPECT_EQ(Get(kConfig, "DateFormat"), "sz " + format);
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE02"), "sz " + program);
  EXPECT_EQ(Get(kExceptions, "ExceptionEXE03"), "sz SDDialer.exe");
  EXPECT_EQ(Values().size(), 92u);
  // No second notice: the system ran on this phone before.
  std::string after = phone.CtlOk({"messageboxes"});
  EXPECT_EQ(testing_support::Count(after, "caption=\"Kelo 1.0\""), 2) << after;
}

}  // namespace
