// The phone locks when its power key switches it off and on: a booted phone (the real
// watcher and Kelo) goes unattended at the first press, the watcher brings the lock screen
// up and Kelo takes the lock with its fade-in; at the second press the display comes back
// on the lock screen, and a slide unlocks to the home screen. A Kelo that was killed while
// locked is started again at the next wake and locks. A long press starts the power-off
// screen's Kelo. On the high-resolution portrait phone, the normal-resolution one and in
// landscape.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;

const char* kKeloImage = "\\Program Files\\Kelo\\kelo.exe";
const std::string kWmLockedFromKelo = "0x8019 0x0 0x0";  // a post of WM_Locked to the watcher

class PowerWake : public ::testing::TestWithParam<const char*> {
 protected:
  PowerWake() : phone(GetParam(), /*autostart=*/true) {}

  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    // The watcher starts Kelo hidden once its first-run notices are answered.
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    // Past the first seconds after boot, in which the watcher takes a wake for one that
    // follows an unlock too closely (the last unlock's tick is 0 then).
    phone.CtlOk({"time", "advance", "10000"});
  }

  // Kelo's posts of WM_Locked to the watcher so far.
  int LocksTaken() const {
    std::string posts = phone.CtlOk({"trace", "dump", "--kind", "post"});
    int n = 0;
    for (size_t at = posts.find("kelo.exe Pexo2"); at != std::string::npos; at = posts.find("kelo.exe Pexo2", at + 1)) {
      size_t eol = posts.find('\n', at);
      if (posts.substr(at, eol - at).find(kWmLockedFromKelo) != std::string::npos) ++n;
    }
    return n;
  }
  bool WaitForLocks(int n) const {
    for (int i = 0; i < 500; ++i) {
      if (LocksTaken() >= n) return true;
      usleep(10000);
    }
    return false;
  }
  std::string KeloStarts() const { return phone.CtlOk({"trace", "dump", "--kind", "start"}); }

  // The screen as the viewer sees it: how many colours it shows.
  size_t ScreenColours() const {
    std::string file = phone.root() + "/screen.png";
    phone.CtlOk({"screenshot", file});
    testing_support::RgbImage image;
    if (!testing_support::ReadPng(file, &image)) return 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 4)
      for (int x = 0; x < image.width; x += 4) {
        const uint8_t* p = image.At(x, y);
        colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
      }
    return colours.size();
  }

  // Drags the slider's knob from its rest to past its end (the installed knob picture).
  void SlideToUnlock() {
    std::string answer = phone.CtlOk({"screenshot", phone.root() + "/size.png"});
    int width = std::stoi(answer.substr(0, answer.find('x')));
    int height = std::stoi(answer.substr(answer.find('x') + 1));
    testing_support::RgbImage knob;
    ASSERT_TRUE(testing_support::ReadPng(phone.fs() + "/Program Files/Kelo/gfx/arrows.png", &knob));
    int unit = std::string(GetParam()).rfind("qvga", 0) == 0 ? 1 : 2;
    int rest = width / 2 - 100 * unit, end = rest + 152 * unit;
    int half = knob.width / 4;  // the knob is one of the picture's two frames
    int y = height - 30 * unit;
    phone.CtlOk({"drag", std::to_string(rest + half), std::to_string(y), std::to_string(end + 4 * unit + half),
                 std::to_string(y), "300", "--steps", "15"});
  }

  // The power key pressed off and on: the lock is taken once.
  void LockWithThePowerKey() {
    phone.CtlOk({"key", "power"});
    EXPECT_EQ(phone.CtlOk({"display", "power"}), "off");
    EXPECT_NE(phone.CtlOk({"wait-event", "power", "unattended 0x00400000"}).find("unattended"), std::string::npos);
    ASSERT_TRUE(WaitForLocks(1)) << phone.CtlOk({"trace", "dump", "--kind", "post"});
    phone.CtlOk({"key", "power"});
    EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
    phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  }

  testing_support::DeviceProcess phone;
};

TEST_P(PowerWake, ThePowerKeyOffAndOnShowsTheLockScreenAndASlideUnlocksToHome) {
  LockWithThePowerKey();
  // The watcher's delayed wake reaches the lock screen in front (WM_SETFOCUS 2).
  phone.CtlOk({"wait-event", "post", "Kelo \"Kelo\"", "--timeout", "5000"});
  EXPECT_NE(phone.CtlOk({"wait-event", "post", "0x0007 0x2 0x0", "--timeout", "5000"}), "");
  phone.CtlOk({"wait-frames", "2"});
  EXPECT_GT(ScreenColours(), 2u);  // the lock screen, not a blank display
  EXPECT_EQ(LocksTaken(), 1);
  SlideToUnlock();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  phone.CtlOk({"wait-window", "Desktop", "5000", "--foreground"});
  // The watcher heard the unlock and confirmed it.
  phone.CtlOk({"wait-event", "post", "0x8049 0x0", "--timeout", "5000"});
}

TEST_P(PowerWake, AKeloKilledWhileLockedIsStartedAgainAtTheNextWakeAndLocks) {
  phone.CtlOk({"key", "power"});
  ASSERT_TRUE(WaitForLocks(1));
  std::string list = phone.CtlOk({"proc", "list"});
  size_t at = list.find(kKeloImage);
  ASSERT_NE(at, std::string::npos) << list;
  std::string id = list.substr(list.rfind('\n', at) == std::string::npos ? 0 : list.rfind('\n', at) + 1);
  id = id.substr(0, id.find(' '));
  phone.CtlOk({"proc", "kill", id});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--gone"});
  phone.CtlOk({"key", "power"});
  // A new Kelo, started shown, takes the lock.
  ASSERT_TRUE(WaitForLocks(2)) << KeloStarts();
  EXPECT_EQ(Count(KeloStarts(), "\\Program Files\\Kelo\\kelo.exe \"\" show=1"), 1) << KeloStarts();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
}

TEST_P(PowerWake, ALongPressStartsThePowerOffScreensKelo) {
  phone.CtlOk({"key", "power", "--long"});
  EXPECT_EQ(Count(KeloStarts(), "\\Program Files\\Kelo\\kelo.exe \"-po\""), 1) << KeloStarts();
  // No transition: the phone stays on.
  EXPECT_EQ(phone.CtlOk({"display", "power"}), "on");
}

INSTANTIATE_TEST_SUITE_P(Phones, PowerWake, ::testing::Values("wvga", "qvga", "wvga-landscape"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
