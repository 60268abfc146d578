// A folder chosen in the chooser's grid as the wallpaper folder, by taps: the grid menu's
// "Set as Kelo Wallpaper Folder" and Portrait write the folder with its backslash, and the
// lock screen then walks the folder's JPG pictures on the watcher's next-wallpaper message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/watcher_stand_in.h"
#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

namespace pf = picture_files;
using testing_support::Eventually;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;
constexpr int kW = 240, kH = 320;

pf::Bytes SolidJpeg(uint32_t rgb) {
  pf::JpegSpec spec;
  spec.width = 100;
  spec.height = 100;
  return pf::MakeJpeg(spec, [rgb](int, int) { return 0xFF000000u | rgb; });
}

class WallpaperFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  }
  void Write(const std::string& devicePath, const std::string& bytes) {
    std::filesystem::path p = phone.fs() + devicePath;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
  void Tap(int x, int y, const char* step) {
    SCOPED_TRACE(step);
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(150000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.CtlOk({"wait-frames", "3", "5000"});
  }
  std::string ChooserLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log");
  }
  testing_support::ImageSize Skin(const char* name) const {
    return testing_support::PngSize(phone.fs() + "/Program Files/Kelo/gfx/" + name);
  }
  // The middle of the screen shows `rgb`, frame by frame within 100 frames.
  bool WaitForMiddle(uint32_t rgb) {
    for (int i = 0; i < 100; ++i) {
      device::CtlResult r = phone.Ctl({"pixel", std::to_string(kW / 2), std::to_string(kH / 2)});
      unsigned value = 0;
      if (r.ok && std::sscanf(r.text.c_str(), "#%x", &value) == 1) {
        bool near = true;
        for (int shift : {16, 8, 0})
          near = near && std::abs(int((value >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 12;
        if (near) return true;
      }
      phone.Ctl({"wait-frames", "1", "200"});
    }
    return false;
  }
  testing_support::DeviceProcess phone{"qvga"};
};

TEST_F(WallpaperFolder, AFolderChosenInTheGridIsWalkedByTheLockScreen) {
  Write("/My Documents/My Pictures/Walk/1.jpg", SolidJpeg(kRed));
  Write("/My Documents/My Pictures/Walk/2.jpg", SolidJpeg(kBlue));
  Write("/My Documents/My Pictures/Walk/3.jpg", SolidJpeg(kGreen));
  phone.CtlOk({"run", "\\Program Files\\Kelo\\keloc.exe", "\\My Documents\\My Pictures\\Walk\\"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  ASSERT_TRUE(Eventually([&] { return ChooserLog().find("nTB=3") != std::string::npos; })) << ChooserLog();
  phone.CtlOk({"wait-frames", "8", "5000"});

  // The bottom strip's Menu button, the menu's first item, then Portrait.
  Tap(kW / 2, kH - 5, "the Menu button");
  phone.CtlOk({"wait-frames", "10", "5000"});
  const testing_support::ImageSize item = Skin("stbuttonL.png");
  const testing_support::ImageSize button = Skin("stbutton.png");
  ASSERT_GT(item.height, 0);
  // Four items and Cancel: the open top is h - 15 - 5 (item height + 4).
  const int menuTop = kH - 15 - 5 * (item.height + 4);
  Tap(kW / 2, menuTop + 4 + item.height / 2, "Set as Kelo Wallpaper Folder");
  Tap(10 + button.width / 6, kH - 50 + 6 + button.height / 2, "Portrait");
  phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "Wallpaper"}), "sz0 \\My Documents\\My Pictures\\Walk\\");

  // The lock screen shows the folder's first picture and walks on at the watcher's message.
  phone.CtlOk({"window", "close", "KeloC"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--gone"});
  watcher_stand_in::StartWatcherStandIn(phone);
  phone.CtlOk({"run", "\\Program Files\\Kelo\\kelo.exe"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  ASSERT_TRUE(WaitForMiddle(kRed));
  for (uint32_t colour : {kBlue, kGreen, kRed}) {
    watcher_stand_in::WatcherPostsToKelo(phone, 0x8026);  // WM_NextWallpaper
    EXPECT_TRUE(WaitForMiddle(colour)) << std::hex << colour;
  }
}

}  // namespace
