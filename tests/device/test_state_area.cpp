// The phone's system state values set from control: a value the system reads takes its own
// root and type, another needs its root, and only System\State keys (and the few state
// values outside them) are taken; the named states set a value or one bit of it; the next
// alarm, the sound profile and the profile's locale.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "device/core.h"
#include "device/folder_setup.h"
#include "tests/support/test_device.h"

namespace {

// GoogleTest builds a new fixture object for each test, so a value set in one test is not seen by
// the next. Within one test the cases share a single core, and what an earlier case wrote is still
// there for a later one.
class StateArea : public ::testing::Test {
 protected:
  // The folder has to exist before the core opens it. A failed ASSERT here makes GoogleTest skip
  // the test body, so the tests use core without checking it for null.
  void SetUp() override {
    root = testing_support::MakeTempFolder("state");
    std::string error;
    ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
    core = std::make_unique<device::DeviceCore>(device::DeviceFolder{root});
    ASSERT_TRUE(core->ok()) << core->error();
  }
  void TearDown() override {
    // The core goes first, so that it is not still working on the folder when the folder is
    // removed. If SetUp stopped before building the core, reset on the null pointer does nothing.
    core.reset();
    testing_support::RemoveFolder(root);
  }
  device::CtlResult Run(const std::vector<std::string>& args) { return core->RunCommandNow(args); }
  std::string root;
  std::unique_ptr<device::DeviceCore> core;
};

TEST_F(StateArea, AValueTheSystemReadsTakesItsOwnRootAndType) {
  struct Case {
    std::vector<std::string> set;
    std::string key;   // where it lands
    std::string name;
    // A prefix of the answer, not the whole of it: for a dword, reg get adds the decimal value
    // after the hex one, as in "dword 0x00010000 65536".
    std::string got;   // `reg get` of it
  } cases[] = {
      {{"set-state", "System\\State\\Phone", "Status", "dword", "0x10000"}, "HKLM\\System\\State\\Phone", "Status",
       "dword 0x00010000"},
      {{"set-state", "system\\state\\phone\\", "status", "dword", "65536"}, "HKLM\\System\\State\\Phone", "Status",
       "dword 0x00010000"},
      {{"set-state", "System\\State\\Phone", "Missed Call Count", "dword", "3"}, "HKCU\\System\\State\\Phone",
       "Missed Call Count", "dword 0x00000003"},
      {{"set-state", "HKLM\\System\\State\\Messages\\SMS\\Unread", "Count", "dword", "2"},
       "HKLM\\System\\State\\Messages\\SMS\\Unread", "Count", "dword 0x00000002"},
      {{"set-state", "System\\State\\Phone", "Current Operator Name", "sz", "Kelo", "Net"}, "HKLM\\System\\State\\Phone",
       "Current Operator Name", "sz0 Kelo Net"},
      // Not in the table of values the system reads, with its root: written as given.
      {{"set-state", "HKCU\\System\\State\\Custom", "Flag", "binary", "01"}, "HKCU\\System\\State\\Custom", "Flag",
       "binary 01"},
  };
  for (const Case& c : cases) {
    device::CtlResult r = Run(c.set);
    // A refused set ends the test here, because reading the value back would then say nothing
    // about where it landed.
    ASSERT_TRUE(r.ok) << c.set[1] << " " << c.set[2] << ": " << r.text;
    device::CtlResult got = Run({"reg", "get", c.key, c.name});
    EXPECT_TRUE(got.ok) << c.key << " " << c.name << ": " << got.text;
    // The answer is cut to the length of the expected text before comparing. An answer shorter
    // than that is compared whole and so fails; substr from 0 does not throw.
    EXPECT_EQ(got.text.substr(0, c.got.size()), c.got) << c.key << " " << c.name << ": " << got.text;
  }
}

TEST_F(StateArea, WrongTypesOtherKeysAndUnknownValuesWithoutARootAreRefused) {
  const std::vector<std::string> refused[] = {
      {"set-state", "System\\State\\Phone", "Status", "sz", "ringing"},           // read as a number
      {"set-state", "Software\\Dovra\\Kelo", "DebugOn", "binary", "01"},           // not a state key
      {"set-state", "HKLM\\Software\\Other", "Value", "dword", "1"},
      {"set-state", "System\\State\\Custom", "Flag", "dword", "1"},                // unknown: needs its root
      {"set-state", "System\\State\\Phone", "Status", "dword", "not-a-number"},
      {"set-state", "System\\State\\Phone", "Status"},
  };
  // Taken as text before the refused commands run, so the later comparison holds whatever the new
  // folder starts with.
  const std::string status = Run({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}).text;
  for (const auto& args : refused) {
    device::CtlResult r = Run(args);
    EXPECT_FALSE(r.ok) << args[1] << " " << (args.size() > 2 ? args[2] : "") << ": " << r.text;
  }
  // Three of the refused commands name this value: one with a string type, one with text that is
  // no number and one without type and data. None of them may have changed it.
  EXPECT_EQ(Run({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}).text, status);
  EXPECT_FALSE(Run({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "DebugOn"}).ok);
}

TEST_F(StateArea, TheListNamesEveryValueWithItsRootAndType) {
  // A line of the list gives the full key with its root, the name in quotes and the type. The type
  // is the word set-state takes, so a string shows as sz here although reg get prints it as sz0.
  std::string list = Run({"set-state", "list"}).text;
  EXPECT_NE(list.find("HKLM\\System\\State\\Phone \"Status\" dword"), std::string::npos) << list;
  EXPECT_NE(list.find("HKCU\\System\\State\\Shell\\Alarms \"Next\" binary"), std::string::npos) << list;
  EXPECT_NE(list.find("HKLM\\System\\State\\Phone \"Current Operator Name\" sz"), std::string::npos) << list;
}

// The cases run in order on one core and build on each other. Bluetooth goes from 0x01 to 0x11
// when handsfree adds 0x10, to 0x15 when stereo adds 0x04, and "off" then clears bit 0 alone,
// which leaves 0x14. Moving or removing one of these rows changes what the rows after it must
// expect.
TEST_F(StateArea, NamedStatesSetTheirValueOrTheirBit) {
  struct Case {
    std::vector<std::string> set;
    std::string key, name, got;
  } cases[] = {
      {{"set-state", "signal", "80"}, "HKLM\\System\\State\\Phone", "Signal Strength Raw", "dword 0x00000050"},
      {{"set-state", "operator", "Kelo Net"}, "HKLM\\System\\State\\Phone", "Current Operator Name", "sz0 Kelo Net"},
      {{"set-state", "radio-off", "on"}, "HKLM\\System\\State\\Phone", "Status", "dword 0x00010010"},
      {{"set-state", "radio-off", "off"}, "HKLM\\System\\State\\Phone", "Status", "dword 0x00010000"},
      {{"set-state", "data-tech", "5"}, "HKLM\\System\\State\\Phone", "Cellular System Connected",
       "dword 0x00000010"},
      {{"set-state", "data-tech", "0"}, "HKLM\\System\\State\\Phone", "Cellular System Connected",
       "dword 0x00000000"},
      {{"set-state", "bluetooth", "on"}, "HKLM\\System\\State\\Hardware", "Bluetooth", "dword 0x00000001"},
      {{"set-state", "bt-handsfree", "on"}, "HKLM\\System\\State\\Hardware", "Bluetooth", "dword 0x00000011"},
      {{"set-state", "bt-stereo", "on"}, "HKLM\\System\\State\\Hardware", "Bluetooth", "dword 0x00000015"},
      {{"set-state", "bluetooth", "off"}, "HKLM\\System\\State\\Hardware", "Bluetooth", "dword 0x00000014"},
      {{"set-state", "wifi", "on"}, "HKLM\\System\\State\\Hardware", "Wifi", "dword 0x00000002"},
      {{"set-state", "headset", "on"}, "HKLM\\System\\State\\Hardware", "Headset", "dword 0x00000001"},
      {{"set-state", "connections", "3"}, "HKLM\\System\\State\\Connections", "Count", "dword 0x00000003"},
      {{"set-state", "sync", "on"}, "HKLM\\System\\State\\ActiveSync", "Synchronizing", "dword 0x00000001"},
      {{"set-state", "ringer-mode", "vibrate"}, "HKCU\\ControlPanel\\Notifications\\ShellOverrides", "Mode",
       "dword 0x00000001"},
      {{"profile", "silent"}, "HKCU\\ControlPanel\\Notifications\\ShellOverrides", "Mode", "dword 0x00000002"},
      {{"set-state", "HKLM\\SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode", "ActiveProfileMask", "dword", "9"},
       "HKLM\\SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode", "ActiveProfileMask", "dword 0x00000009"},
  };
  // Gives the radio-off cases a known start: "on" adds 0x10 to make 0x00010010, and "off" takes
  // that bit away again and leaves 0x00010000 as it was.
  ASSERT_TRUE(Run({"set-state", "System\\State\\Phone", "Status", "dword", "0x10000"}).ok);
  for (const Case& c : cases) {
    device::CtlResult r = Run(c.set);
    ASSERT_TRUE(r.ok) << c.set[1] << ": " << r.text;
    device::CtlResult got = Run({"reg", "get", c.key, c.name});
    EXPECT_EQ(got.text.substr(0, c.got.size()), c.got) << c.set[1] << " " << c.set.back() << ": " << got.text;
  }
  // Without an argument, profile answers with the name of the current one. The last case to write
  // the mode was "profile silent", which uses the same registry value as ringer-mode.
  EXPECT_EQ(Run({"profile"}).text, "silent");
  // The word "none" deletes the value instead of storing it as a name, so the read that follows
  // has to fail.
  ASSERT_TRUE(Run({"set-state", "operator", "none"}).ok);
  EXPECT_FALSE(Run({"reg", "get", "HKLM\\System\\State\\Phone", "Current Operator Name"}).ok);
  // The first vector is spelled out because the loop deduces the type of the list from it; inner
  // braces alone have no type to deduce.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"set-state", "bluetooth", "maybe"}, {"set-state", "data-tech", "8"},
        {"set-state", "signal", "strong"}, {"set-state", "ringer-mode", "loud"}, {"profile", "loud"}})
    EXPECT_FALSE(Run(bad).ok) << bad[1] << " " << bad.back();
  // The list also carries the named states with the words they accept, next to the registry
  // values.
  const std::string list = Run({"set-state", "list"}).text;
  EXPECT_NE(list.find("ringer-mode sound|vibrate|silent"), std::string::npos) << list;
}

TEST_F(StateArea, TheNextAlarmIsALocalFileTime) {
  device::CtlResult r = Run({"alarm", "next", "2026-12-28T07:30"});
  ASSERT_TRUE(r.ok) << r.text;
  // The answer is the time as it was understood, filled up with seconds and milliseconds.
  EXPECT_EQ(r.text, "2026-12-28T07:30:00.000");
  // 2026-12-28 07:30 local: 13,442,916,600 seconds after 1601, in 100 ns units.
  const uint64_t fileTime = 134429166000000000ull;
  // Builds the text reg get should print: the type followed by the eight bytes of the number,
  // lowest first. For this time it starts "binary 00 CC" and ends "DD 01".
  std::string hex = "binary";
  for (int i = 0; i < 8; ++i) {
    // Room for a space, two hex digits and the terminating null. The 0xFF mask below keeps the
    // number to two digits.
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02X", static_cast<unsigned>((fileTime >> (8 * i)) & 0xFF));
    hex += byte;
  }
  EXPECT_EQ(Run({"reg", "get", "HKCU\\System\\State\\Shell\\Alarms", "Next"}).text, hex);
  // As with the operator, "none" removes the value, and the read after it must fail.
  ASSERT_TRUE(Run({"alarm", "next", "none"}).ok);
  EXPECT_FALSE(Run({"reg", "get", "HKCU\\System\\State\\Shell\\Alarms", "Next"}).ok);
  // In turn: a day the month does not have, an hour past 23, text that is no date, and a good time
  // with one character too many.
  for (const char* bad : {"2026-02-30T07:30", "2026-12-28T24:00", "tomorrow", "2026-12-28T07:30x"})
    EXPECT_FALSE(Run({"alarm", "next", bad}).ok) << bad;
}

// A plain TEST, because the fixture would already have opened a core, and here the profile must be
// changed before the core reads it.
TEST(DeviceLocale, TheProfilesLocaleReachesTheSystemBlock) {
  const std::string root = testing_support::MakeTempFolder("locale");
  std::string error;
  ASSERT_TRUE(device::CreateDeviceFolder(root, "qvga", &error)) << error;
  std::ofstream(root + "/profile", std::ios::app) << "locale = 1031\n";
  {
    // The inner block ends this core before the profile changes again and a second core opens the
    // same folder.
    device::DeviceCore core(device::DeviceFolder{root});
    ASSERT_TRUE(core.ok()) << core.error();
    EXPECT_EQ(core.system().systemLocale, 1031u);
    EXPECT_EQ(core.system().userLocale, 1031u);
  }
  // The stream is a temporary, closed at the end of the statement, so the line is in the file
  // before the next core reads it. The profile now holds both locale lines.
  std::ofstream(root + "/profile", std::ios::app) << "locale = 1036\n";  // not a locale the phone has
  device::DeviceCore refused(device::DeviceFolder{root});
  EXPECT_FALSE(refused.ok());
  testing_support::RemoveFolder(root);
}

}  // namespace
