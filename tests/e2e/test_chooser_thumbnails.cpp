// The chooser's thumbnail grid on a phone: a folder of 40 pictures of the four kinds shows as
// a grid of thumbnails, each cell in its picture's colour, filled by the worker while the
// grid is already on the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_folder.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;
using testing_support::Eventually;

TEST(ChooserThumbnails, AFolderOfFortyPicturesShowsAsAGridOfThumbnails) {
  testing_support::DeviceProcess phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  phone.CtlOk({"reg", "set", "HKCU\\Software\\Dovra\\Kelo", "DebugOn", "binary", "01"});
  const std::string folder = phone.fs() + "/My Documents/My Pictures";
  std::filesystem::create_directories(folder);
  const auto made = picture_folder::WritePictures(folder, 40, 300, 200);
  phone.CtlOk({"run", "\\Program Files\\Kelo\\keloc.exe", "\\My Documents\\My Pictures"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  const auto log = [&] { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log"); };
  // The worker logs each picture it placed, with the thumbnail's size.
  ASSERT_TRUE(Eventually([&] { return Count(log(), "\\My Documents\\My Pictures\\pic") >= 40; })) << log();
  EXPECT_NE(log().find("nTB=40"), std::string::npos);
  EXPECT_NE(log().find("pic040.bmp("), std::string::npos);
  // The slide-in's five frames may still be running: eight frames on, the grid is at rest.
  phone.CtlOk({"wait-frames", "8", "5000"});
  const std::string shot = phone.root() + "/grid.png";
  ASSERT_EQ(phone.CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  // wvga: 4 columns of 120-pixel cells from x 2; the page's first row at screen y 100.
  // Rows 0 to 4 lie above the bottom bar; each cell's middle shows its picture's colour.
  for (int k = 0; k < 20; ++k) {
    const int x = 2 + (k % 4) * 120 + 59, y = 100 + (k / 4) * 120 + 59;
    const uint8_t* p = image.At(x, y);
    const uint32_t want = made[size_t(k)].colour;
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(p[channel], (want >> (16 - 8 * channel)) & 255, 24)
          << made[size_t(k)].name << " at " << x << "," << y << " channel " << channel;
  }
}

}  // namespace
