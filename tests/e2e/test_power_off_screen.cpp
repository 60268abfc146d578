// The power-off screen on a booted phone (the real watcher and Kelo): a long press of the
// power key over the locked lock screen opens it (Kelo tells the watcher, WM_ShutDown 0);
// its slider at the top switches the phone off through the watcher and the utility
// library, and the phone boots again when it is switched on; its Cancel button closes it
// (WM_ShutDown 1) onto the lock screen, which is still locked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const std::string kShutDownOpened = "0x805F 0x0 0x0";  // WM_ShutDown 0 from Kelo
const std::string kShutDownClosed = "0x805F 0x1 0x0";
const std::string kUnlocked = "0x8018 0x0 0x0";

using Size = testing_support::ImageSize;
using testing_support::PngSize;

class PowerOffScreen : public ::testing::TestWithParam<const char*> {
 protected:
  PowerOffScreen() : phone(GetParam(), /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"time", "advance", "10000"});
    unit = std::string(GetParam()).rfind("qvga", 0) == 0 ? 1 : 2;
    std::string answer = phone.CtlOk({"screenshot", phone.root() + "/size.png"});
    width = std::stoi(answer.substr(0, answer.find('x')));
    height = std::stoi(answer.substr(answer.find('x') + 1));
  }

  std::string Posts() const { return phone.CtlOk({"trace", "dump", "--kind", "post"}); }
  bool WaitForPost(const std::string& what, int n = 1) const {
    for (int i = 0; i < 500; ++i) {
      if (Count(Posts(), "kelo.exe Pexo2 \"Pexo2\"") > 0 && Count(KeloPosts(), what) >= n) return true;
      usleep(10000);
    }
    return false;
  }
  // Kelo's posts to the watcher, one a line.
  std::string KeloPosts() const {
    std::string all = Posts(), out;
    for (size_t at = all.find("kelo.exe Pexo2"); at != std::string::npos; at = all.find("kelo.exe Pexo2", at + 1)) {
      size_t eol = all.find('\n', at);
      out += all.substr(at, eol == std::string::npos ? std::string::npos : eol - at) + "\n";
    }
    return out;
  }

  // Locked by the power key, then the power-off screen opened by the long press.
  void OpenOverTheLockScreen() {
    phone.CtlOk({"key", "power"});
    ASSERT_TRUE(WaitForPost("0x8019 0x0 0x0")) << Posts();
    phone.CtlOk({"key", "power"});
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
    phone.CtlOk({"key", "power", "--long"});
    ASSERT_TRUE(WaitForPost(kShutDownOpened)) << KeloPosts();
    phone.CtlOk({"wait-frames", "2"});
  }

  // The power-off slider at the top: its knob (arrowR.png, one cell) at rest.
  void SlidePowerOff() {
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    Size knob = PngSize(gfx + "arrowR.png"), track = PngSize(gfx + "sliden.png");
    ASSERT_GT(knob.width, 0);
    const int sliderRowY = 16 * unit + 13 * unit;
    const int y = sliderRowY + track.height / 2;
    const int rest = width / 2 - 100 * unit, end = rest + 152 * unit;
    phone.CtlOk({"drag", std::to_string(rest + knob.width / 2), std::to_string(y),
                 std::to_string(end + 4 * unit + knob.width / 2), std::to_string(y), "300", "--steps", "15"});
  }

  void TapCancel() {
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    Size button = PngSize(gfx + "buttonG.png"), track = PngSize(gfx + "sliden.png");
    ASSERT_GT(button.width, 0);
    const int x = (width - track.width) / 2 + button.width / 4;
    const int y = height - 47 * unit + button.height / 2;
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(120000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
  }

  testing_support::DeviceProcess phone;
  int unit = 1, width = 0, height = 0;
};

TEST_P(PowerOffScreen, ItsSliderSwitchesThePhoneOffAndTheNextSwitchOnBootsIt) {
  std::ofstream(phone.fs() + "/Windows/HTCUtil.dll") << "";
  OpenOverTheLockScreen();
  SlidePowerOff();
  phone.CtlOk({"wait-event", "device-off", "--timeout", "5000"});
  for (int i = 0; i < 500 && phone.CtlOk({"power"}).rfind("off", 0) != 0; ++i) usleep(10000);
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("off ", 0), 0u) << phone.CtlOk({"power"});
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
  phone.CtlOk({"wait-window", "Pexo2", "5000", "--gone"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  EXPECT_EQ(Count(KeloPosts(), kUnlocked), 0) << KeloPosts();
  // Switched on, the phone boots: the watcher starts again and with it Kelo.
  phone.CtlOk({"power", "on"});
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u);
  phone.CtlOk({"wait-window", "Pexo2", "10000"});
  phone.CtlOk({"wait-window", "Kelo", "10000"});
}

TEST_P(PowerOffScreen, CancelReturnsToTheLockScreenStillLocked) {
  OpenOverTheLockScreen();
  TapCancel();
  ASSERT_TRUE(WaitForPost(kShutDownClosed)) << KeloPosts();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  EXPECT_EQ(phone.CtlOk({"power"}).rfind("on ", 0), 0u);
  EXPECT_EQ(Count(KeloPosts(), kUnlocked), 0) << KeloPosts();
  // Still locked: the lock-screen slider at the bottom unlocks to the home screen.
  testing_support::RgbImage knob;
  ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/arrows.png", &knob));
  const int rest = width / 2 - 100 * unit, end = rest + 152 * unit, half = knob.width / 4;
  const int y = height - 30 * unit;
  phone.CtlOk({"drag", std::to_string(rest + half), std::to_string(y), std::to_string(end + 4 * unit + half),
               std::to_string(y), "300", "--steps", "15"});
  ASSERT_TRUE(WaitForPost(kUnlocked)) << KeloPosts();
}

INSTANTIATE_TEST_SUITE_P(Phones, PowerOffScreen, ::testing::Values("wvga", "qvga"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
