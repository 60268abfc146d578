// Each display back-end presents the probe pattern, and the phone's screenshot reads
// it back pixel for pixel: in RGB565 and RGB555, upright and turned to landscape; and every
// back-end's presents are counted, so that `ctl wait-frames` sees a program's animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "device/screen_memory.h"
#include "tests/support/device_process.h"
#include "tests/support/png_read.h"
#include "tests/support/probe_pattern.h"

namespace {

struct BackEndCase {
  const char* profile;
  int backEnd;       // asked for: 1 raw, 2 DirectDraw, 3 GDI
  int turnDegrees;   // screen turned before the program starts
};

class DisplayBackEnds : public ::testing::TestWithParam<BackEndCase> {};

// The 16-bit pixel of the probe colour in the screen's format, read back as the snapshot shows it.
void Expected(int x, int y, int pixelFormat, uint8_t out[3]) {
  uint8_t r, g, b;
  ProbePatternRgb(x, y, &r, &g, &b);
  uint16_t p = pixelFormat == 2 ? static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3))
                                : static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
  device::PixelToRgb(p, static_cast<wire::PixelFormat>(pixelFormat), out);
}

// Runs the probe on the phone with its command line and waits until it titled its window
// after its first present; the windows list when it did not.
std::string RunProbe(testing_support::DeviceProcess& phone, int backEnd, const std::string& commandLine) {
  std::filesystem::create_directories(phone.fs() + "/Program Files/Test");
  std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-displayprobe",
                             phone.fs() + "/Program Files/Test/probe.exe");
  phone.CtlOk({"run", "\\Program Files\\Test\\probe.exe", commandLine});
  phone.CtlOk({"wait-window", "DisplayProbe", "5000"});
  std::string windows;
  for (int i = 0; i < 500; ++i) {
    windows = phone.CtlOk({"windows"});
    if (windows.find("title=\"presented") != std::string::npos || windows.find("failed") != std::string::npos) break;
    usleep(10000);
  }
  return windows.find("title=\"presented " + std::to_string(backEnd) + "\"") != std::string::npos ? "" : windows;
}

TEST_P(DisplayBackEnds, ScreenshotShowsThePresentedFrame) {
  const BackEndCase& c = GetParam();
  testing_support::DeviceProcess phone(c.profile);
  ASSERT_TRUE(phone.ok()) << phone.error();
  if (c.turnDegrees) phone.CtlOk({"rotate", std::to_string(c.turnDegrees)});
  std::string failed = RunProbe(phone, c.backEnd, std::to_string(c.backEnd));
  ASSERT_EQ(failed, "");

  std::string shot = phone.root() + "/shot.png";
  phone.CtlOk({"screenshot", shot});
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  bool turned = c.turnDegrees == 90 || c.turnDegrees == 270;
  bool landscapeProfile = std::string(c.profile).find("landscape") != std::string::npos;
  int nativeW = std::string(c.profile).rfind("qvga", 0) == 0 ? 240 : 480;
  int nativeH = std::string(c.profile).rfind("qvga", 0) == 0 ? 320 : 800;
  bool sideways = turned != landscapeProfile;
  ASSERT_EQ(image.width, sideways ? nativeH : nativeW);
  ASSERT_EQ(image.height, sideways ? nativeW : nativeH);
  int format = std::string(c.profile).find("555") != std::string::npos ? 2 : 1;
  int mismatches = 0;
  std::string first;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t want[3];
      Expected(x, y, format, want);
      const uint8_t* got = image.At(x, y);
      if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
        if (mismatches++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  EXPECT_EQ(mismatches, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(
    AllBackEnds, DisplayBackEnds,
    ::testing::Values(BackEndCase{"wvga", 1, 0}, BackEndCase{"wvga", 2, 0}, BackEndCase{"wvga", 3, 0},
                      BackEndCase{"wvga-555", 1, 0}, BackEndCase{"wvga-555", 2, 0}, BackEndCase{"wvga-555", 3, 0},
                      BackEndCase{"wvga", 1, 90}, BackEndCase{"wvga", 2, 90}, BackEndCase{"wvga", 3, 90},
                      BackEndCase{"wvga-555", 1, 270}, BackEndCase{"wvga-555", 2, 270},
                      BackEndCase{"wvga-555", 3, 270}, BackEndCase{"qvga", 1, 180}, BackEndCase{"qvga", 3, 180}),
    [](const ::testing::TestParamInfo<BackEndCase>& info) {
      std::string name = std::string(info.param.profile) + "_" + std::to_string(info.param.backEnd) + "_" +
                         std::to_string(info.param.turnDegrees);
      for (auto& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// A program that presents a frame every 20 ms: `wait-frames` answers with the frames of
// every back-end, the raw frame buffer's included, and a recording keeps them.
class WaitFrames : public ::testing::TestWithParam<int> {};

TEST_P(WaitFrames, CountsThePresentsOfTheBackEnd) {
  testing_support::DeviceProcess phone("qvga");
  ASSERT_TRUE(phone.ok()) << phone.error();
  std::string failed = RunProbe(phone, GetParam(), std::to_string(GetParam()) + " animate");
  ASSERT_EQ(failed, "");
  device::CtlResult frames = phone.Ctl({"wait-frames", "3", "5000"});
  EXPECT_TRUE(frames.ok) << frames.text;
  phone.CtlOk({"frames", "start"});
  ASSERT_TRUE(phone.Ctl({"wait-frames", "3", "5000"}).ok);
  phone.CtlOk({"frames", "stop"});
  const std::string list = phone.CtlOk({"frames", "list"});
  EXPECT_NE(list.find(" probe.exe"), std::string::npos) << list;
  EXPECT_GE(std::count(list.begin(), list.end(), '\n') + 1, 3) << list;
}

INSTANTIATE_TEST_SUITE_P(AllBackEnds, WaitFrames, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "raw" : info.param == 2 ? "directdraw" : "gdi");
                         });

}  // namespace
