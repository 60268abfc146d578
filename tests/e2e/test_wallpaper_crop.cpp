// A wallpaper cut out of a zoomed picture, only by taps and drags on a phone: the settings
// program's wallpaper item starts the chooser on the picture's folder, a thumbnail opens the
// viewer, its zoom button zooms in, a drag pans, the viewer menu's "Set as Kelo Wallpaper"
// and Portrait crop what the screen shows into qxvp.bmp, which the registry then names and
// the lock screen shows. The screenshots are kept in the build folder as
// wallpaper-crop-<step>.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"

namespace {

namespace pf = picture_files;
using testing_support::Eventually;
using testing_support::RgbImage;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kW = 480, kH = 800;

// Every pixel tells where it lies: red grows to the right, green downwards.
uint32_t PlaceColour(int x, int y) {
  const uint32_t r = static_cast<uint32_t>(x * 255 / (kW - 1)), g = static_cast<uint32_t>(y * 255 / (kH - 1));
  return 0xFF000000u | r << 16 | g << 8 | 0x80;
}

// A 24-bit BMP as the crop writes it, its rows turned top-down.
struct Bmp {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> rgb;  // top row first, 3 bytes a pixel (red, green, blue)
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

bool ReadBmp(const std::string& file, Bmp* out) {
  std::ifstream in(file, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  out->width = static_cast<int32_t>(Le32(b, 18));
  out->height = static_cast<int32_t>(Le32(b, 22));  // positive: bottom-up
  out->bits = uint8_t(b[28]) | uint8_t(b[29]) << 8;
  if (out->width <= 0 || out->height <= 0 || out->bits != 24) return false;
  const size_t stride = (static_cast<size_t>(out->width) * 3 + 3) & ~size_t{3};
  const size_t offset = Le32(b, 10);
  if (b.size() < offset + stride * static_cast<size_t>(out->height)) return false;
  out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
  for (int y = 0; y < out->height; ++y) {
    const size_t row = offset + stride * static_cast<size_t>(out->height - 1 - y);
    for (int x = 0; x < out->width; ++x) {
      uint8_t* p = &out->rgb[(static_cast<size_t>(y) * out->width + x) * 3];
      p[0] = uint8_t(b[row + x * 3 + 2]);
      p[1] = uint8_t(b[row + x * 3 + 1]);
      p[2] = uint8_t(b[row + x * 3]);
    }
  }
  return true;
}

bool Near(const uint8_t* a, const uint8_t* b, int tolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > tolerance) return false;
  return true;
}

class WallpaperCrop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  }
  void Hold(int x, int y, int ms, const char* step) {
    SCOPED_TRACE(step);
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(static_cast<useconds_t>(ms) * 1000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.CtlOk({"wait-frames", "3", "5000"});
  }
  // A quick tap: pressed and lifted before any held button repeats.
  void Tap(int x, int y, const char* step) { Hold(x, y, 100, step); }
  std::string ChooserLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log");
  }
  bool ChooserLogHas(const std::string& text) {
    return Eventually([&] { return ChooserLog().find(text) != std::string::npos; });
  }
  testing_support::ImageSize Skin(const char* name) const {
    return testing_support::PngSize(phone.fs() + "/Program Files/Kelo/gfx/" + name);
  }
  RgbImage Shot(const std::string& step) {
    const std::string file = std::string(KELO_BUILD_DIR) + "/wallpaper-crop-" + step + ".png";
    phone.CtlOk({"screenshot", file});
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }
  testing_support::DeviceProcess phone;
};

TEST_F(WallpaperCrop, AZoomedAndPannedPictureCroppedByTouchBecomesTheLockScreensWallpaper) {
  pf::PngSpec spec;
  spec.width = kW;
  spec.height = kH;
  const std::string picture = phone.fs() + "/My Documents/My Pictures/place.png";
  std::ofstream(picture, std::ios::binary) << pf::MakePng(spec, PlaceColour);
  phone.CtlOk({"reg", "set", kKey, "Wallpaper", "sz", "\\My Documents\\My Pictures\\place.png"});

  // Settings: the main list's Wallpaper row, then the page's portrait item starts the chooser
  // on the picture's folder.
  phone.CtlOk({"run", "\\Program Files\\Kelo\\KeloSettings.exe"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 18; }));
  Hold(240, 525, 300, "the Wallpaper row");
  Hold(240, 120, 300, "the portrait item");
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  ASSERT_TRUE(ChooserLogHas("nTB=1")) << ChooserLog();
  phone.CtlOk({"wait-frames", "10", "5000"});

  // The thumbnail in the grid's first cell opens the viewer; a tap shows its bars.
  Hold(60, 160, 300, "the thumbnail");
  ASSERT_TRUE(ChooserLogHas("Select TN:0 (1)")) << ChooserLog();
  Hold(240, 400, 300, "the bars shown");
  Shot("viewer");

  // The zoom-in button at the bar's right end, eight times; then the picture dragged right and
  // down, which shows more of its top-left part.
  for (int i = 0; i < 8; ++i) Tap(465, kH - 8, "zoom in");
  ASSERT_TRUE(ChooserLogHas("Start Zoom")) << ChooserLog();
  phone.CtlOk({"drag", "200", "300", "300", "420", "400"});
  phone.CtlOk({"wait-frames", "3", "5000"});
  Shot("zoomed");

  // The viewer menu from the top strip's Menu button, its first item, then Portrait.
  Tap(240, 45, "the Menu button");
  phone.CtlOk({"wait-frames", "12", "5000"});
  const testing_support::ImageSize item = Skin("stbuttonL.png");
  const testing_support::ImageSize button = Skin("stbutton.png");
  ASSERT_GT(item.height, 0);
  ASSERT_GT(button.width, 0);
  // Two items and Cancel: the open top is h - 15<<1 - 3 (item height + 4<<1).
  const int menuTop = kH - 30 - 3 * (item.height + 8);
  Tap(240, menuTop + 8 + item.height / 2, "Set as Kelo Wallpaper");
  phone.CtlOk({"wait-frames", "3", "5000"});
  Shot("choice");
  const int buttonRowTop = kH - 100 + 12;
  Tap(20 + button.width / 6, buttonRowTop + button.height / 2, "Portrait");
  phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});

  // qxvp.bmp: a 24-bit bottom-up BMP of the screen's size, named by the registry.
  const std::string bmpFile = phone.fs() + "/Program Files/Kelo/qxvp.bmp";
  Bmp crop;
  ASSERT_TRUE(ReadBmp(bmpFile, &crop)) << ChooserLog();
  EXPECT_EQ(crop.width, kW);
  EXPECT_EQ(crop.height, kH);
  // Stored with its terminator ("sz0").
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "Wallpaper"}), "sz0 \\Program Files\\Kelo\\qxvp.bmp");
  EXPECT_FALSE(std::filesystem::exists(bmpFile + ".new"));
  // Zoomed in: the crop spans less of the picture than the whole; panned towards the top-left:
  // its left and top edges lie near the picture's own.
  const uint8_t* topLeft = crop.At(0, 0);
  const uint8_t* bottomRight = crop.At(kW - 1, kH - 1);
  EXPECT_LT(bottomRight[0] - topLeft[0], 200) << int(topLeft[0]) << ".." << int(bottomRight[0]);
  EXPECT_LT(bottomRight[1] - topLeft[1], 200) << int(topLeft[1]) << ".." << int(bottomRight[1]);
  EXPECT_LT(topLeft[0], 60);
  EXPECT_LT(topLeft[1], 60);

  // The lock screen shows the crop: between its top band (clock, date) and its slider, most
  // points of a grid have the crop's colours, few the whole picture's.
  phone.CtlOk({"window", "close", "KeloSettings"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--gone"});
  phone.CtlOk({"window", "close", "Kelo"});
  phone.CtlOk({"run", "\\Program Files\\Kelo\\kelo.exe"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--visible"});
  phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});
  phone.CtlOk({"wait-frames", "2", "5000"});
  const RgbImage lock = Shot("lock-screen");
  ASSERT_EQ(lock.width, kW);
  int points = 0, shown = 0, whole = 0;
  for (int y = 230; y < 670; y += 40)
    for (int x = 20; x < kW; x += 40) {
      ++points;
      if (Near(lock.At(x, y), crop.At(x, y), 16)) ++shown;
      const uint32_t c = PlaceColour(x, y);
      const uint8_t original[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
      if (Near(lock.At(x, y), original, 16)) ++whole;
    }
  EXPECT_GT(shown * 10, points * 7) << shown << " of " << points;
  EXPECT_LT(whole * 10, points * 3) << "the uncropped picture shows: " << whole << " of " << points;
}

}  // namespace
