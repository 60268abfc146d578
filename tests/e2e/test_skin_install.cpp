// The install content on phones of both resolutions: the pictures of the set that fits the
// phone's dpi, the texts and the language pack beside the programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/png_read.h"

namespace {

int PictureWidth(const std::string& file) {
  testing_support::RgbImage image;
  return testing_support::ReadPng(file, &image) ? image.width : -1;
}

struct Case {
  const char* profile;
  int scale;
};

class SkinInstall : public ::testing::TestWithParam<Case> {};

TEST_P(SkinInstall, ThePhoneGetsTheSetOfItsResolution) {
  const Case& c = GetParam();
  testing_support::DeviceProcess phone(c.profile);
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string kelo = phone.fs() + "/Program Files/Kelo";
  EXPECT_EQ(PictureWidth(kelo + "/gfx/arrows.png"), 96 * c.scale);
  EXPECT_EQ(PictureWidth(kelo + "/gfx/clock/0.png"), 32 * c.scale);
  EXPECT_EQ(PictureWidth(kelo + "/gfx/weather/weather.png"), 31 * 32 * c.scale);
  EXPECT_TRUE(std::filesystem::exists(kelo + "/lang.ini"));
  EXPECT_TRUE(std::filesystem::exists(kelo + "/KeloLanguagePack.zip"));
  EXPECT_TRUE(std::filesystem::exists(kelo + "/gfx/wallpaper.jpg"));
  EXPECT_FALSE(std::filesystem::exists(kelo + "/gfx/gfx"));
}

INSTANTIATE_TEST_SUITE_P(Phones, SkinInstall, ::testing::Values(Case{"qvga", 1}, Case{"wvga", 2}, Case{"vga", 2}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.profile); });

}  // namespace
