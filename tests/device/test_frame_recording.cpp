// Recording the frames presented (`ctl frames start|stop|list|save`): each frame a program
// presents while the recording runs is kept as it stood at that moment, with its tick and
// program, and saved as the viewer sees it (turned with the screen); nothing is kept before
// the start or after the stop; a new start forgets the last recording; a full recording
// counts the frames it drops; bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/display/display_escape.h"
#include "platform/display/screen_view.h"
#include "tests/support/png_read.h"
#include "tests/support/shared_device.h"

namespace {

class FrameRecording : public testing_support::SharedDeviceTest<FrameRecording> {
 public:
  static testing_support::SharedDeviceOptions DeviceOptions() { return {"qvga"}; }

 protected:
  void TearDown() override {
    device().Ctl({"frames", "stop"});
    device().CtlOk({"rotate", "0"});
  }
  // The whole screen in one RGB565 colour, presented as a program presents a raw frame.
  static void Present(uint16_t colour) {
    platform::screen::ScreenView view;
    ASSERT_TRUE(platform::screen::Current(&view));
    for (int i = 0; i < view.nativeWidth * view.nativeHeight; ++i) view.pixels[i] = colour;
    NotifyFramePresented();
  }
  // The left half red and the right half blue on the screen as it is seen.
  static void PresentSplit() {
    platform::screen::ScreenView view;
    ASSERT_TRUE(platform::screen::Current(&view));
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) view.pixels[view.Index(x, y)] = x < view.width() / 2 ? 0xF800 : 0x001F;
    NotifyFramePresented();
  }
  std::string Folder(const std::string& name) const { return device().root() + "/" + name; }
  static testing_support::RgbImage Frame(const std::string& folder, int index) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%03d.png", index);
    testing_support::RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(folder + name, &image)) << folder + name;
    return image;
  }
  static std::vector<uint8_t> Rgb(const testing_support::RgbImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
  }
};

TEST_F(FrameRecording, EachFramePresentedWhileRecordingIsKeptAsItStoodThen) {
  Present(0x07E0);  // before the start: not kept
  device().CtlOk({"frames", "start"});
  Present(0xF800);
  Present(0x001F);
  Present(0xFFFF);
  EXPECT_EQ(device().CtlOk({"frames", "stop"}), "3");
  Present(0x0000);  // after the stop: not kept

  const std::string list = device().CtlOk({"frames", "list"});
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2) << list;
  EXPECT_EQ(list.rfind("1 ", 0), 0u) << list;
  EXPECT_NE(list.find("kelo.exe"), std::string::npos) << list;

  const std::string folder = Folder("three");
  EXPECT_EQ(device().CtlOk({"frames", "save", folder}), "3");
  const std::vector<std::vector<uint8_t>> colours = {{0xFF, 0, 0}, {0, 0, 0xFF}, {0xFF, 0xFF, 0xFF}};
  for (int i = 0; i < 3; ++i) {
    testing_support::RgbImage image = Frame(folder, i + 1);
    ASSERT_EQ(image.width, 240);
    ASSERT_EQ(image.height, 320);
    EXPECT_EQ(Rgb(image, 0, 0), colours[i]) << "frame " << i + 1;
    EXPECT_EQ(Rgb(image, 239, 319), colours[i]) << "frame " << i + 1;
  }
  EXPECT_FALSE(std::filesystem::exists(folder + "/frame-004.png"));
}

TEST_F(FrameRecording, FramesAreSavedTurnedAsTheViewerSeesThem) {
  device().CtlOk({"rotate", "90"});
  device().CtlOk({"frames", "start"});
  PresentSplit();
  device().CtlOk({"frames", "stop"});
  const std::string folder = Folder("turned");
  device().CtlOk({"frames", "save", folder});
  testing_support::RgbImage image = Frame(folder, 1);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 240);
  EXPECT_EQ(Rgb(image, 10, 120), (std::vector<uint8_t>{0xFF, 0, 0}));
  EXPECT_EQ(Rgb(image, 310, 120), (std::vector<uint8_t>{0, 0, 0xFF}));
}

TEST_F(FrameRecording, ANewStartForgetsTheLastRecording) {
  device().CtlOk({"frames", "start"});
  Present(0xF800);
  Present(0xF800);
  device().CtlOk({"frames", "start"});
  Present(0x001F);
  EXPECT_EQ(device().CtlOk({"frames", "stop"}), "1");
  const std::string folder = Folder("again");
  device().CtlOk({"frames", "save", folder});
  EXPECT_EQ(Rgb(Frame(folder, 1), 5, 5), (std::vector<uint8_t>{0, 0, 0xFF}));
}

TEST_F(FrameRecording, AFullRecordingCountsTheFramesItDrops) {
  device().CtlOk({"frames", "start"});
  for (int i = 0; i < 125; ++i) Present(static_cast<uint16_t>(i));
  EXPECT_EQ(device().CtlOk({"frames", "stop"}), "120 (5 dropped)");
}

TEST_F(FrameRecording, BadArgumentsAreRefused) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"frames", "begin"}, {"frames", "save"}, {"frames", "start", "now"}}) {
    device::CtlResult r = device().Ctl(args);
    EXPECT_FALSE(r.ok) << args[1];
    EXPECT_NE(r.text.find("usage: frames"), std::string::npos) << r.text;
  }
  // The count of presented frames stays what it was without an argument.
  const uint32_t before = static_cast<uint32_t>(std::stoul(device().CtlOk({"frames"})));
  Present(0x1234);
  EXPECT_EQ(std::stoul(device().CtlOk({"frames"})), before + 1);
}

}  // namespace
