// The phone's system state values set from control: a value the system reads takes its own
// root and type, another needs its root, and only System\State keys are taken.
#include <gtest/gtest.h>

#include <string>

#include "device/core.h"
#include "device/folder_setup.h"
#include "tests/support/test_device.h"

namespace {

class StateArea : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::MakeTempFolder("state");
    std::string error;
    ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
    core = std::make_unique<device::DeviceCore>(device::DeviceFolder{root});
    ASSERT_TRUE(core->ok()) << core->error();
  }
  void TearDown() override {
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
    ASSERT_TRUE(r.ok) << c.set[1] << " " << c.set[2] << ": " << r.text;
    device::CtlResult got = Run({"reg", "get", c.key, c.name});
    EXPECT_TRUE(got.ok) << c.key << " " << c.name << ": " << got.text;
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
  const std::string status = Run({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}).text;
  for (const auto& args : refused) {
    device::CtlResult r = Run(args);
    EXPECT_FALSE(r.ok) << args[1] << " " << (args.size() > 2 ? args[2] : "") << ": " << r.text;
  }
  EXPECT_EQ(Run({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}).text, status);
  EXPECT_FALSE(Run({"reg", "get", "HKCU\\Software\\Dovra\\Kelo", "DebugOn"}).ok);
}

TEST_F(StateArea, TheListNamesEveryValueWithItsRootAndType) {
  std::string list = Run({"set-state", "list"}).text;
  EXPECT_NE(list.find("HKLM\\System\\State\\Phone \"Status\" dword"), std::string::npos) << list;
  EXPECT_NE(list.find("HKCU\\System\\State\\Shell\\Alarms \"Next\" binary"), std::string::npos) << list;
  EXPECT_NE(list.find("HKLM\\System\\State\\Phone \"Current Operator Name\" sz"), std::string::npos) << list;
}

}  // namespace
