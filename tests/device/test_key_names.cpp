// The phone's key names of `ctl key`: every key the lock screen handles reaches the front
// window with its virtual key code; the input method's key and the power key; the desktop
// window's key map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "device/desktop_keys.h"
#include "device/key_names.h"

#include "tests/support/test_device.h"

namespace {

TEST(KeyNames, EveryKeyOfTheLockScreenReachesTheFrontWindow) {
  testing_support::TestDevice dev("wvga", u"\\Program Files\\Kelo\\kelo.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  dev.CtlOk({"stub-window", "Front", "Front"});
  dev.CtlOk({"window", "front", "Front"});
  struct Case {
    const char* name;
    unsigned vk;
  } cases[] = {
      {"left", 0x25},      {"up", 0x26},        {"right", 0x27},     {"down", 0x28},     {"action", 0x0D},
      {"softkey1", 0x70},  {"softkey2", 0x71},  {"star", 0x77},      {"hash", 0x78},     {"pound", 0x78},
      {"pageup", 0x21},    {"pagedown", 0x22},  {"cancel", 0x03},    {"backspace", 0x08}, {"clear", 0x0C},
      {"0", 0x30},         {"9", 0x39},         {"numpad0", 0x60},   {"numpad9", 0x69},  {"f8", 0x77},
      {"ime", 0xE5},       {"0x41", 0x41},
  };
  for (const Case& c : cases) {
    dev.CtlOk({"key", c.name});
    char down[48], up[48];
    std::snprintf(down, sizeof down, "post 0x0100 0x%X ", c.vk);
    std::snprintf(up, sizeof up, "post 0x0101 0x%X ", c.vk);
    std::string received = dev.CtlOk({"received", "Front"});
    EXPECT_NE(received.find(down), std::string::npos) << c.name << "\n" << received;
    EXPECT_NE(received.find(up), std::string::npos) << c.name << "\n" << received;
  }
  EXPECT_FALSE(dev.Ctl({"key", "nosuchkey"}).ok);
  EXPECT_FALSE(dev.Ctl({"key", "up", "sideways"}).ok);
}

TEST(KeyNames, TheSystemKeysActOnThePhoneUnlessAProgramHoldsTheKeys) {
  testing_support::TestDevice dev("wvga", u"\\Program Files\\Kelo\\kelo.exe", false);
  ASSERT_TRUE(dev.ok()) << dev.error();
  dev.CtlOk({"stub-window", "Front", "Front"});
  dev.CtlOk({"window", "front", "Front"});
  for (const char* name : {"talk", "end", "volume-up", "volume-down", "home"}) dev.CtlOk({"key", name});
  EXPECT_EQ(dev.CtlOk({"received", "Front"}).find("post 0x0100"), std::string::npos)
      << dev.CtlOk({"received", "Front"});
  std::string journal = dev.CtlOk({"trace", "dump", "--kind", "key-system"});
  for (const char* vk : {"vk=0x72", "vk=0x73", "vk=0x75", "vk=0x76", "vk=0x5B"})
    EXPECT_NE(journal.find(vk), std::string::npos) << vk << "\n" << journal;
  // The power key switches the display off and on.
  dev.CtlOk({"key", "power", "down"});
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "off");
  dev.CtlOk({"key", "power", "up"});
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "off");
  dev.CtlOk({"key", "power"});
  EXPECT_EQ(dev.CtlOk({"display", "power"}), "on");
}


// The desktop window's key map reaches every key of the phone, each by a name `ctl key`
// takes, and gives no keyboard key two meanings.
TEST(KeyNames, TheDesktopKeyMapReachesEveryPhoneKeyByItsName) {
  std::set<std::string> reached, keyboard;
  for (const device::DesktopKey& k : device::DesktopKeyMap()) {
    EXPECT_TRUE(keyboard.insert(k.desktop).second) << k.desktop << " is mapped twice";
    if (!*k.phone) continue;
    uint32_t vk;
    EXPECT_TRUE(device::KeyCode(k.phone, &vk)) << k.desktop << " -> " << k.phone;
    reached.insert(k.phone);
  }
  for (const char* key : {"softkey1", "softkey2", "home", "back", "talk", "end", "power", "volume-up", "volume-down",
                          "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "star", "hash", "backspace", "left", "up",
                          "right", "down", "action"})
    EXPECT_TRUE(reached.count(key)) << key << " has no keyboard key";
  // F1 is the window's own: the map itself.
  const device::DesktopKey* f1 = device::DesktopKeyFor("F1");
  ASSERT_NE(f1, nullptr);
  EXPECT_STREQ(f1->phone, "");
  std::vector<device::DesktopKeyRow> rows = device::DesktopKeyRows();
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const device::DesktopKeyRow& r) { return r.desktop == "F12" && r.phone == "power"; }),
            rows.end());
}

}  // namespace
