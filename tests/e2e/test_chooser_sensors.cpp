// The maker's sensors in the chooser's viewer: on a phone that has them, tilting the phone
// turns the viewed picture (the first orientation only tells where the phone stands), the
// navigation wheel zooms it and a tilt turns the zoom view; on a phone without them the same
// commands change nothing. The chooser's close stops the service and closes the wheel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

// How far the red picture reaches along the screen's middle row and middle column.
struct Extent {
  int across = 0, down = 0;
};

class ChooserSensors : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  }
  std::string ChooserLog() const {
    return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log");
  }
  // After the slide or turn that brought the picture there has ended.
  Extent RedExtent(const std::string& step) {
    phone.CtlOk({"wait-frames", "12", "5000"});
    const std::string file = std::string(KELO_BUILD_DIR) + "/chooser-sensors-" + (GetParam() ? "on-" : "off-") +
                             step + ".png";
    phone.CtlOk({"screenshot", file});
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image));
    auto red = [&](int x, int y) {
      const uint8_t* p = image.At(x, y);
      return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    Extent e;
    for (int x = 0; x < image.width; ++x) e.across += red(x, image.height / 2);
    for (int y = 0; y < image.height; ++y) e.down += red(image.width / 2, y);
    return e;
  }
  testing_support::DeviceProcess phone{GetParam() ? "wvga-sensors" : "wvga"};
};

TEST_P(ChooserSensors, TiltTurnsAndTheWheelZoomsOnlyWhereThePhoneHasThem) {
  const bool sensors = GetParam();
  pf::PngSpec spec;
  spec.width = 400;
  spec.height = 200;
  const std::string picture = phone.fs() + "/My Documents/My Pictures/wide.png";
  std::ofstream(picture, std::ios::binary) << pf::MakePng(spec, [](int, int) { return 0xFFFF0000u; });
  phone.CtlOk({"run", "\\Program Files\\Kelo\\keloc.exe", "\\My Documents\\My Pictures\\wide.png"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  ASSERT_TRUE(Eventually([&] { return ChooserLog().find("nTB=1") != std::string::npos; })) << ChooserLog();
  EXPECT_EQ(ChooserLog().find("Init GSensor 1") != std::string::npos, sensors) << ChooserLog();
  EXPECT_EQ(ChooserLog().find("Init SensorGesture 1") != std::string::npos, sensors) << ChooserLog();
  phone.CtlOk({"wait-frames", "8", "5000"});
  phone.CtlOk({"press", "60", "160"});
  usleep(300000);
  phone.CtlOk({"release", "60", "160"});
  ASSERT_TRUE(Eventually([&] { return ChooserLog().find("Select TN:0 (1)") != std::string::npos; }));
  const Extent opened = RedExtent("opened");
  EXPECT_EQ(opened.across, 400);
  EXPECT_EQ(opened.down, 200);

  // The first orientation reported only tells where the phone stands (the service reports a
  // change of its value: the phone stood upright, 0, from boot); the next one turns.
  phone.CtlOk({"tilt", "1"});
  phone.CtlOk({"tilt", "3"});
  const Extent tilted = RedExtent("tilted");
  // The wheel clockwise: zoomed in.
  phone.CtlOk({"wheel", "cw", "3"});
  const Extent zoomed = RedExtent("zoomed");
  // Back on the right side while zoomed: the zoom view turns with the picture.
  phone.CtlOk({"tilt", "1"});
  const Extent turnedZoom = RedExtent("zoom-turned");
  if (sensors) {
    ASSERT_TRUE(Eventually([&] { return ChooserLog().find("GSensor 3 2") != std::string::npos; })) << ChooserLog();
    EXPECT_EQ(tilted.across, 200) << ChooserLog();
    EXPECT_EQ(tilted.down, 400);
    EXPECT_NE(ChooserLog().find("Rotate Clockwise"), std::string::npos) << ChooserLog();
    EXPECT_NE(ChooserLog().find("Start Zoom"), std::string::npos) << ChooserLog();
    EXPECT_GT(zoomed.across, tilted.across);
    EXPECT_GT(zoomed.down, tilted.down);
    EXPECT_EQ(turnedZoom.across, zoomed.down);
    EXPECT_EQ(turnedZoom.down, zoomed.across);
  } else {
    EXPECT_EQ(tilted.across, opened.across);
    EXPECT_EQ(tilted.down, opened.down);
    EXPECT_EQ(zoomed.across, opened.across);
    EXPECT_EQ(zoomed.down, opened.down);
    EXPECT_EQ(turnedZoom.across, opened.across);
    EXPECT_EQ(ChooserLog().find("GSensor"), std::string::npos) << ChooserLog();
    EXPECT_EQ(ChooserLog().find("Start Zoom"), std::string::npos) << ChooserLog();
  }

  // The chooser's close stops the sensor service and closes the wheel.
  phone.CtlOk({"window", "close", "KeloC"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--gone"});
  EXPECT_EQ(ChooserLog().find("Close GSensor 1") != std::string::npos, sensors) << ChooserLog();
  EXPECT_EQ(ChooserLog().find("Close SensorGesture 1") != std::string::npos, sensors) << ChooserLog();
  if (sensors) {
    EXPECT_EQ(phone.CtlOk({"tilt", "0"}), "not reported: the sensor service is not started");
    EXPECT_EQ(phone.CtlOk({"wheel", "cw"}), "not reported: the wheel is not open");
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, ChooserSensors, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("WithSensors") : std::string("WithoutSensors");
                         });

}  // namespace
