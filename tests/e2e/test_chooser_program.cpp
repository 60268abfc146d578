// The chooser on a phone: started with a folder path it lists the folder's sub-folders and
// registers with the watcher; a sound pattern starts the file flow; a choose request is taken
// only from the settings program; the hide brings the settings program forward; the settings
// program's close ends it; a second start brings the first forward; the pixel scale follows
// the screen's dpi.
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

const char* kChooser = "\\Program Files\\Kelo\\keloc.exe";
const char* kSettingsPeer = "\\Program Files\\Kelo\\KeloSettings.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kChooseItem = 0x8062;
constexpr int kToChooser = 4;

class ChooserProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    // The test program stands in for the settings program: it lies where that program lies,
    // so the chooser counts it as the settings program.
    std::filesystem::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer",
                               phone.fs() + "/Program Files/Kelo/KeloSettings.exe",
                               std::filesystem::copy_options::overwrite_existing);
  }
  void MakeFile(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(phone.fs() + path).parent_path());
    std::ofstream(phone.fs() + path) << "x";
  }
  void Start(const std::string& path) {
    phone.CtlOk({"run", kChooser, path});
    phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  }
  // The settings program's request, handed to the chooser by the stand-in.
  void RequestFromSettings(int request) {
    phone.CtlOk({"run", kSettingsPeer, "hand", std::to_string(kChooseItem), std::to_string(kToChooser | request << 8),
                 "0"});
  }
  std::string Log() const { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log"); }
  bool LogHas(const std::string& text, int n = 1) {
    return Eventually([&] { return Count(Log(), text) >= n; });
  }
  std::string Handle() {
    std::string windows = phone.CtlOk({"windows"});
    size_t at = windows.find(" class=KeloC ");
    if (at == std::string::npos) return "";
    size_t begin = windows.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return windows.substr(begin, at - begin);
  }
  bool WatcherGot(const std::string& text) {
    return Eventually([&] { return phone.CtlOk({"received", "Pexo2"}).find(text) != std::string::npos; });
  }
  // The darkest green value in a band of the screen.
  int Darkest(const testing_support::RgbImage& image, int top, int bottom) {
    int darkest = 255;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < image.width / 2; ++x) darkest = std::min<int>(darkest, image.At(x, y)[1]);
    return darkest;
  }
  testing_support::DeviceProcess phone;
};

TEST_F(ChooserProgram, InstallPutsTheChooserInTheInstallFolder) {
  const std::string listing = phone.CtlOk({"ls", "\\Program Files\\Kelo"});
  EXPECT_NE(listing.find("keloc.exe\t"), std::string::npos) << listing;
}

TEST_F(ChooserProgram, AFolderPathListsItsFoldersAndRegistersWithTheWatcher) {
  for (const char* folder : {"Zoo", "alps", "Beach"})
    std::filesystem::create_directories(phone.fs() + "/My Documents/My Pictures/" + folder);
  Start("\\My Documents\\My Pictures");
  const std::string handle = Handle();
  ASSERT_FALSE(handle.empty());
  ASSERT_TRUE(WatcherGot("post 0x8032 " + handle)) << phone.CtlOk({"received", "Pexo2"});
  const std::string received = phone.CtlOk({"received", "Pexo2"});
  EXPECT_LT(received.find("post 0x8024 " + handle), received.find("post 0x8032 " + handle)) << received;
  // No picture in the folder, three sub-folders: the folder list of the three, in order.
  ASSERT_TRUE(LogHas("ALmx=3")) << Log();
  EXPECT_NE(Log().find("Revert to Browse \\My Documents\\My Pictures"), std::string::npos) << Log();
  // The slide-in's five frames, then the list at rest.
  phone.CtlOk({"wait-frames", "8", "5000"});
  const std::string shot = phone.root() + "/folders.png";
  ASSERT_EQ(phone.CtlOk({"screenshot", shot}), "480x800");
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  // Three rows of dark text under the caption, white below them.
  const int listTop = 32 + 2 * 34 + 48;  // the status bar and the caption band with the hint's two lines
  for (int row = 0; row < 3; ++row) EXPECT_LT(Darkest(image, listTop + row * 56, listTop + row * 56 + 56), 80) << row;
  // White below them, down to the bottom strip (the caption band's height above the bottom).
  EXPECT_GT(Darkest(image, 600, 800 - (2 * 34 + 48)), 240);
  EXPECT_NE(phone.CtlOk({"trace", "dump"}).find("fullscreen \\Program Files\\Kelo\\keloc.exe " + handle + " 0x2A"),
            std::string::npos);
}

TEST_F(ChooserProgram, ASoundPatternStartsTheFileFlowWithTheWavFiles) {
  MakeFile("/My Documents/Tones/ring.wav");
  MakeFile("/My Documents/Tones/Old/beep.WAV");
  MakeFile("/My Documents/Tones/notes.txt");
  Start("\\My Documents\\Tones\\*.wav");
  ASSERT_TRUE(LogHas("nBM=2")) << Log();
  EXPECT_NE(Log().find("mf:\\My Documents\\Tones\\ring.wav"), std::string::npos) << Log();
  EXPECT_NE(Log().find("mf:\\My Documents\\Tones\\Old\\beep.WAV"), std::string::npos) << Log();
}

TEST_F(ChooserProgram, APicturePushedOrRemovedWhileTheGridShowsChangesItsList) {
  MakeFile("/My Documents/My Pictures/Trip/one.jpg");
  MakeFile("/My Documents/My Pictures/Trip/two.png");
  Start("\\My Documents\\My Pictures\\Trip");
  ASSERT_TRUE(LogHas("nTB=2")) << Log();
  EXPECT_NE(Log().find("RD(\\My Documents\\My Pictures\\Trip) 1"), std::string::npos) << Log();
  const std::string source = phone.root() + "/three.jpg";
  std::ofstream(source) << "picture";
  phone.CtlOk({"push", source, "\\My Documents\\My Pictures\\Trip\\three.jpg"});
  // The phone tells the chooser (trace kind filechange), which lists the folder again.
  ASSERT_TRUE(LogHas("nTB=3")) << Log();
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "filechange"}).find(" 0x8101 0x2"), std::string::npos)
      << phone.CtlOk({"trace", "dump", "--kind", "filechange"});
  phone.CtlOk({"rm", "\\My Documents\\My Pictures\\Trip\\one.jpg"});
  ASSERT_TRUE(LogHas("nTB=2", 2)) << Log();
  // A file that is no picture is listed again too, and changes nothing.
  MakeFile("/My Documents/My Pictures/Trip/notes.txt");
  ASSERT_TRUE(LogHas("nTB=2", 3)) << Log();
  // Each listing registers the folder again: the old registration went first.
  EXPECT_EQ(Count(Log(), "RD(\\My Documents\\My Pictures\\Trip) 1"), 4) << Log();
  // Each listing shows the wait cursor while the folder is read, and the arrow after.
  const std::string cursors = phone.CtlOk({"trace", "dump", "--kind", "cursor"});
  EXPECT_EQ(Count(cursors, "keloc.exe wait"), 4) << cursors;
  EXPECT_EQ(Count(cursors, "keloc.exe arrow"), 4) << cursors;
  EXPECT_GT(cursors.rfind("keloc.exe arrow"), cursors.rfind("keloc.exe wait")) << cursors;
}

TEST_F(ChooserProgram, AChooseRequestIsTakenOnlyFromTheSettingsProgram) {
  MakeFile("/Program Files/Kelo/unlock.wav");
  Start("\\My Documents\\My Pictures");
  ASSERT_TRUE(LogHas("SetAllTimer"));
  // The phone's shell is not the settings program: the request is dropped and logged.
  phone.CtlOk({"post", "KeloC", std::to_string(kChooseItem), "3", "0"});
  ASSERT_TRUE(LogHas("Ignored WM_ChooseItem")) << Log();
  EXPECT_EQ(Count(Log(), "ResetFolderParam"), 1) << Log();
  // The settings program's unlock-sound request: the default pattern of the install folder.
  RequestFromSettings(3);
  ASSERT_TRUE(LogHas("ResetFolderParam CMD \\Program Files\\Kelo\\*.wav")) << Log();
  ASSERT_TRUE(LogHas("nBM=1")) << Log();
  EXPECT_TRUE(LogHas("SetAllTimer", 2)) << Log();
}

TEST_F(ChooserProgram, TheHideBringsTheSettingsProgramForwardAndItsCloseEndsTheChooser) {
  phone.CtlOk({"stub-window", "KeloSettings", "KeloSettings"});
  Start("\\My Documents\\My Pictures");
  const std::string handle = Handle();
  ASSERT_TRUE(LogHas("SetAllTimer"));
  phone.CtlOk({"key", "f4"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});
  EXPECT_TRUE(Eventually([&] {
    return phone.CtlOk({"windows"}).find("class=KeloSettings title=\"KeloSettings\" process=device visible foreground") !=
           std::string::npos;
  })) << phone.CtlOk({"windows"});
  EXPECT_TRUE(LogHas("KillAllTimer")) << Log();
  // Hidden, it stays registered; a request brings it back.
  EXPECT_EQ(phone.CtlOk({"received", "Pexo2"}).find("post 0x8033"), std::string::npos);
  RequestFromSettings(0);
  phone.CtlOk({"wait-window", "KeloC", "5000", "--visible"});
  ASSERT_TRUE(LogHas("SetAllTimer", 2)) << Log();
  // Shown again, it draws again (the hide had suspended its display).
  phone.CtlOk({"wait-frames", "3", "5000"});
  // The settings program's close when it leaves.
  phone.CtlOk({"run", kSettingsPeer, "hand", std::to_string(0x10), std::to_string(kToChooser), "0"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--gone"});
  ASSERT_TRUE(WatcherGot("post 0x8033 " + handle)) << phone.CtlOk({"received", "Pexo2"});
  EXPECT_EQ(Count(phone.CtlOk({"received", "Pexo2"}), "post 0x8033 "), 1);
  EXPECT_TRUE(LogHas("quit")) << Log();
}

TEST_F(ChooserProgram, ASecondStartBringsTheFirstForwardAndEnds) {
  Start("\\My Documents\\My Pictures");
  ASSERT_TRUE(LogHas("SetAllTimer"));
  phone.CtlOk({"window", "front", "Pexo2"});
  std::string second = phone.CtlOk({"run", kChooser, "\\Windows\\*.wav"});
  ASSERT_EQ(second.rfind("process=", 0), 0u) << second;
  const std::string id = second.substr(8);
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  EXPECT_TRUE(Eventually([&] { return phone.CtlOk({"proc", "list"}).find(id + " ") == std::string::npos; }));
  EXPECT_EQ(Count(phone.CtlOk({"windows"}), "class=KeloC"), 1);
  EXPECT_EQ(Count(Log(), "ResetFolderParam"), 1) << Log();
}

struct Density {
  const char* profile;
  const char* buttonRow;  // the bottom bar's button row: h - 50 + 6 scaled pixels
};

class ChooserDensity : public ::testing::TestWithParam<Density> {};

TEST_P(ChooserDensity, ThePixelScaleFollowsTheScreensDpi) {
  testing_support::DeviceProcess phone(GetParam().profile);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  phone.CtlOk({"run", kChooser, "\\Windows\\*.wav"});
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  const std::string path = phone.fs() + "/Program Files/Kelo/keloc.log";
  EXPECT_TRUE(Eventually([&] { return testing_support::ReadUtf16Text(path).find(GetParam().buttonRow) != std::string::npos; }))
      << testing_support::ReadUtf16Text(path);
}

INSTANTIATE_TEST_SUITE_P(Profiles, ChooserDensity,
                         ::testing::Values(Density{"qvga", " bY=276\r\n"}, Density{"wvga", " bY=712\r\n"}),
                         [](const ::testing::TestParamInfo<Density>& info) { return std::string(info.param.profile); });

}  // namespace
