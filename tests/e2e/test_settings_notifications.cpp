// The registry notifications of the settings program on the values the chooser writes: a
// change of each of the five, by any writer, reaches the settings window as its message
// (once, and not for the same bytes again), the wallpaper's value text on its page follows,
// and after the program's end a change posts nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;
using testing_support::Eventually;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class SettingsNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "00"});
    phone.CtlOk({"run", kSettings});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
    ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 20; }));
    phone.CtlOk({"trace", "clear"});
  }
  // The device's posts of `message` to the settings window so far.
  int PostsOf(const std::string& message) {
    std::istringstream lines(phone.CtlOk({"trace", "dump", "--kind", "post"}));
    int n = 0;
    for (std::string line; std::getline(lines, line);)
      n += line.find("post device KeloSettings ") != std::string::npos &&
           line.find(" " + message + " ") != std::string::npos;
    return n;
  }
  testing_support::RgbImage Shot(const std::string& name) {
    phone.Ctl({"wait-frames", "3", "2000"});
    testing_support::RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  testing_support::DeviceProcess phone{"wvga"};
};

TEST_F(SettingsNotifications, EachWatchedValuesChangeReachesTheWindowOnce) {
  const struct {
    const char* value;
    const char* message;
  } rows[] = {{"Wallpaper", "0x802A"},
              {"WallpaperL", "0x802B"},
              {"LockSound", "0x8028"},
              {"UnlockSound", "0x8029"},
              {"UnlockRunEXE", "0x802D"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.value);
    phone.CtlOk({"reg", "set", kKey, r.value, "sz", "\\Windows\\x.wav"});
    EXPECT_TRUE(Eventually([&] { return PostsOf(r.message) == 1; }));
    phone.CtlOk({"reg", "set", kKey, r.value, "sz", "\\Windows\\x.wav"});  // the same bytes: no change
    phone.CtlOk({"reg", "delete", kKey, r.value});                       // a deletion is one
    EXPECT_TRUE(Eventually([&] { return PostsOf(r.message) == 2; }));
    EXPECT_EQ(PostsOf(r.message), 2);
  }
  // A value not watched posts nothing.
  phone.CtlOk({"reg", "set", kKey, "OffLCD", "binary", "01"});
  // After the program's end its watches are gone.
  phone.CtlOk({"window", "close", "KeloSettings"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
  phone.CtlOk({"trace", "clear"});
  phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\Windows\\y.jpg"});
  // The device posts within the write, before `reg set` answers.
  EXPECT_EQ(Count(phone.CtlOk({"trace", "dump", "--kind", "post"}), " 0x802A "), 0);
}

TEST_F(SettingsNotifications, TheWallpapersValueTextOnItsPageFollowsTheChange) {
  // The Wallpaper page, opened by a tap held longer than 100 ms on its row.
  phone.CtlOk({"press", "240", "500"});
  usleep(200000);
  phone.CtlOk({"release", "240", "500"});
  phone.Ctl({"wait-frames", "10", "3000"});
  const testing_support::RgbImage before = Shot("before");
  phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\My Documents\\Pictures\\beach.jpg"});
  ASSERT_TRUE(Eventually([&] { return PostsOf("0x802A") == 1; }));
  const testing_support::RgbImage after = Shot("after");
  // The value text lies on the second row of the item, below its label.
  int differ = 0;
  for (int y = 165; y < 240; ++y)
    for (int x = 20; x < 460; ++x)
      for (int c = 0; c < 3; ++c)
        if (before.At(x, y)[c] != after.At(x, y)[c]) {
          ++differ;
          break;
        }
  EXPECT_GT(differ, 100);
}

}  // namespace
