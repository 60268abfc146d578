// The phone's LEDs as its profile sets them: count, vibrator, no LED driver at all.
#include <gtest/gtest.h>

#include <fstream>

#include "device/core.h"
#include "device/folder_setup.h"
#include "device/profile.h"
#include "tests/support/test_device.h"

namespace {

// Writes LED settings into a device's profile file and checks what a core started on that folder
// reports, then checks that a saved profile loads back the same and that bad settings fail to
// load. The settings must be in the file before the core is built on the folder.
struct LedProfileCase {
  std::string lines;  // added to the profile file
  std::string info;   // `led info`
  std::string state;  // `led state`
};

TEST(LedArea, ProfileSetsCountAndVibrator) {
  // Without a vibrator-led line the vibrator is the last LED, count minus one: 3 LEDs give 2, and
  // 0 LEDs give -1.
  const LedProfileCase cases[] = {
      {"", "leds=2 vibrator=1", "0 off\n1 off"},
      {"leds = 3\n", "leds=3 vibrator=2", "0 off\n1 off\n2 off"},
      {"leds = 3\nvibrator-led = 0\n", "leds=3 vibrator=0", "0 off\n1 off\n2 off"},
      {"leds = 1\nvibrator-led = 5\n", "leds=1 vibrator=0", "0 off"},  // out of range: the last one
      {"leds = 0\n", "leds=0 vibrator=-1", ""},
      {"leds = none\n", "leds=none", ""},
  };
  for (const auto& c : cases) {
    std::string root = testing_support::MakeTempFolder("led");
    std::string error;
    ASSERT_TRUE(device::CreateDeviceFolder(root, "wvga", &error)) << error;
    // Appending keeps what CreateDeviceFolder wrote, and the temporary stream closes at the
    // semicolon, so the core below finds the lines on disk.
    std::ofstream(root + "/profile", std::ios::app) << c.lines;
    {
      device::DeviceCore core(device::DeviceFolder{root});
      ASSERT_TRUE(core.ok()) << core.error();
      EXPECT_EQ(core.RunCommandNow({"led", "info"}).text, c.info) << c.lines;
      EXPECT_EQ(core.RunCommandNow({"led", "state"}).text, c.state) << c.lines;
    }
    testing_support::RemoveFolder(root);
  }
}

TEST(LedArea, ProfileRoundTripsAndRefusesBadValues) {
  std::string root = testing_support::MakeTempFolder("ledprofile");
  std::string file = root + "/profile";
  device::Profile p;
  p.ledCount = -1;
  p.vibratorLed = 3;
  std::string error;
  ASSERT_TRUE(device::SaveProfile(file, p, &error)) << error;
  device::Profile back;
  ASSERT_TRUE(device::LoadProfile(file, &back, &error)) << error;
  EXPECT_EQ(back.ledCount, -1);
  EXPECT_EQ(back.vibratorLed, 3);
  for (const char* bad : {"leds = 33\n", "leds = many\n", "vibrator-led = -2\n"}) {
    // Truncating leaves each bad line alone in the file, so no earlier one can cause the failure.
    std::ofstream(file, std::ios::trunc) << bad;
    EXPECT_FALSE(device::LoadProfile(file, &back, &error)) << bad;
  }
  testing_support::RemoveFolder(root);
}

}  // namespace
