// The settings program and the chooser together on a phone: the wallpaper item starts the
// chooser with the item's path, the chooser lists the folder's sub-folders and hides back to
// the settings program on the end key; the unlock sound item then asks the running chooser
// to choose, which opens the file flow of the install folder's sounds; leaving the settings
// program closes the chooser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;
using testing_support::Eventually;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class SettingsStartsChooser : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  }
  // A press held long enough to count as a tap on a row, then the slide it starts.
  void Tap(int x, int y, const char* step) {
    SCOPED_TRACE(step);
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(300000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.CtlOk({"wait-frames", "3", "5000"});
  }
  std::string ChooserLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log");
  }
  bool ChooserLogHas(const std::string& text) {
    return Eventually([&] { return ChooserLog().find(text) != std::string::npos; });
  }
  bool Shows(const std::string& line) {
    return Eventually([&] { return phone.CtlOk({"windows"}).find(line) != std::string::npos; });
  }
  testing_support::DeviceProcess phone;
};

TEST_F(SettingsStartsChooser, TheWallpaperAndSoundItemsOpenTheChoosersFlows) {
  phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\My Documents\\My Pictures\\"});
  for (const char* folder : {"Zoo", "alps", "Beach"})
    std::filesystem::create_directories(phone.fs() + "/My Documents/My Pictures/" + folder);
  // Two of the phone's own sounds copied into the install folder, where the sound items look.
  for (const char* sound : {"Ring1.wav", "Notify.wav"}) {
    const std::string copy = phone.root() + "/" + sound;
    phone.CtlOk({"pull", std::string("\\Windows\\") + sound, copy});
    phone.CtlOk({"push", copy,
                 std::string(sound[0] == 'R' ? "\\Program Files\\Kelo\\" : "\\Program Files\\Kelo\\Tones\\") +
                     sound});
  }
  phone.CtlOk({"run", "\\Program Files\\Kelo\\KeloSettings.exe"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 18; }));

  // The main list's Wallpaper row, then the page's portrait item.
  Tap(240, 525, "the Wallpaper row");
  Tap(240, 120, "the portrait item");
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  ASSERT_TRUE(ChooserLogHas("ResetFolderParam CMD \\My Documents\\My Pictures\\")) << ChooserLog();
  ASSERT_TRUE(ChooserLogHas("ALmx=3")) << ChooserLog();
  // The slide-in's five frames, then the list at rest.
  phone.CtlOk({"wait-frames", "8", "5000"});
  const std::string shot = phone.root() + "/chooser.png";
  ASSERT_EQ(phone.CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  // Three rows of dark text, nothing below them.
  auto darkest = [&](int top, int bottom) {
    int d = 255;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 240; ++x) d = std::min<int>(d, image.At(x, y)[1]);
    return d;
  };
  for (int row = 0; row < 3; ++row) EXPECT_LT(darkest(148 + row * 56, 204 + row * 56), 80) << row;
  EXPECT_GT(darkest(400, 800 - (2 * 34 + 48)), 240);

  // The end key hides it: the settings program comes back to the front.
  phone.CtlOk({"key", "f4"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});
  EXPECT_TRUE(Shows("class=KeloSettings title=\"KeloSettings\" process=0x")) << phone.CtlOk({"windows"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});

  // Back to the main list, down to the Feedback page and its unlock sound item: the chooser
  // runs, so it is asked to choose.
  Tap(40, 760, "Back");
  // A slow drag past the end: no fling, and the overshoot flies back to rest on the end.
  phone.CtlOk({"drag", "240", "690", "240", "30", "2200", "--steps", "11"});
  phone.CtlOk({"wait-frames", "30", "5000"});
  Tap(240, 153, "the Feedback row");
  Tap(240, 281, "the unlock sound item");
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  EXPECT_NE(phone.CtlOk({"trace", "dump"}).find("post KeloSettings.exe KeloC \"KeloC\""), std::string::npos);
  ASSERT_TRUE(ChooserLogHas("ResetFolderParam CMD \\Program Files\\Kelo\\*.wav")) << ChooserLog();
  ASSERT_TRUE(ChooserLogHas("nBM=2")) << ChooserLog();
  for (const char* sound : {"Kelo\\Ring1.wav", "Kelo\\Tones\\Notify.wav"})
    EXPECT_NE(ChooserLog().find(std::string("mf:\\Program Files\\") + sound), std::string::npos) << ChooserLog();
  EXPECT_EQ(Count(ChooserLog(), "KeloC 1.0 by Dovra"), 1);

  // Leaving the settings program closes the chooser.
  phone.CtlOk({"window", "close", "KeloSettings"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--gone"});
  EXPECT_TRUE(ChooserLogHas("quit")) << ChooserLog();
}

}  // namespace
