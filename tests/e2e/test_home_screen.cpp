// The phone's own home screen: a booted phone shows it under its thin task bar, and an
// unlock brings it back instead of leaving the lock's last frame on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

const char* kKelo = "\\Program Files\\Kelo\\kelo.exe";

struct Rgb {
  int r, g, b;
};
constexpr Rgb kHomeBackground{22, 30, 44};  // as the device paints it, before the screen's 16 bits

bool Near(const uint8_t* p, Rgb c) {
  return std::abs(p[0] - c.r) <= 8 && std::abs(p[1] - c.g) <= 8 && std::abs(p[2] - c.b) <= 8;
}

testing_support::RgbImage Screenshot(const testing_support::DeviceProcess& phone) {
  std::string file = phone.root() + "/shot.png";
  phone.CtlOk({"screenshot", file});
  testing_support::RgbImage image;
  testing_support::ReadPng(file, &image);
  return image;
}

// The home screen: its background below the middle, its bright "Home" and clock, and the
// darker task bar over the top.
void ExpectHomeScreen(const testing_support::RgbImage& shot) {
  ASSERT_GT(shot.width, 0);
  EXPECT_TRUE(Near(shot.At(shot.width / 2, shot.height * 7 / 8), kHomeBackground));
  EXPECT_TRUE(Near(shot.At(2, shot.height - 2), kHomeBackground));
  const uint8_t* bar = shot.At(2, 2);
  EXPECT_LT(bar[0] + bar[1] + bar[2], kHomeBackground.r + kHomeBackground.g + kHomeBackground.b);
  int bright = 0;
  for (int y = shot.height / 6; y < shot.height * 5 / 8; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const uint8_t* p = shot.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
    }
  EXPECT_GT(bright, 100) << "the clock and \"Home\" are drawn";
}

TEST(HomeScreen, ABootedPhoneShowsTheHomeScreenUnderItsTaskBar) {
  testing_support::DeviceProcess phone("wvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  ExpectHomeScreen(Screenshot(phone));
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "home"}).find("painted"), std::string::npos);
}

TEST(HomeScreen, AnUnlockBringsTheHomeScreenBack) {
  testing_support::DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  // The right-arrow key slides the knob; the watcher starts the lock screen hidden, as at a
  // boot, and the lock screen run again comes to the front.
  phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DpadOn", "binary", "01"});
  phone.CtlOk({"run", "\\Program Files\\Kelo\\Pexo2.exe"});
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--hidden"});
  phone.CtlOk({"wait-window", "Kelo", "5000"});
  phone.CtlOk({"run", kKelo});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // the lock is taken
  phone.CtlOk({"wait-frames", "2"});
  EXPECT_FALSE(Near(Screenshot(phone).At(2, 300), kHomeBackground)) << "the lock screen is in front";
  phone.CtlOk({"key", "right", "down"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  phone.CtlOk({"key", "right", "up"});
  ExpectHomeScreen(Screenshot(phone));
}

}  // namespace
