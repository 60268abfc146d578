// The settings program on a phone: its full-screen start showing the main list and its
// registration with the watcher, the main list laid out again when the phone is turned, a
// second start, the shell's close, the first-run notice, a missing skin image, the back-end
// switches of its command line and its pixel scale on both screen densities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/screen_golden.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Count;
using testing_support::Eventually;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

class SettingsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  }
  // A configuration key as the watcher leaves it, so that no first-run notice comes; the
  // phone's clock at the time of the in-process screens' reference pictures (the status bar
  // shows it).
  void WriteKey() {
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"time", "set-local", "2026-12-24T18:30"});
  }
  void Start(const std::string& arguments = "") {
    if (arguments.empty()) phone.CtlOk({"run", kSettings});
    else phone.CtlOk({"run", kSettings, arguments});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  }
  std::string Log() const { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/kelo Settings.log"); }
  bool LogHas(const std::string& text) {
    return Eventually([&] { return Log().find(text) != std::string::npos; });
  }
  bool WatcherGot(const std::string& text) {
    return Eventually([&] { return phone.CtlOk({"received", "Pexo2"}).find(text) != std::string::npos; });
  }
  bool TraceHas(const std::string& text) {
    return Eventually([&] { return phone.CtlOk({"trace", "dump"}).find(text) != std::string::npos; });
  }
  // The settings window's handle as `windows` lists it ("0x1000E"); empty without one.
  std::string SettingsHandle() {
    std::string windows = phone.CtlOk({"windows"});
    size_t at = windows.find(" class=KeloSettings ");
    if (at == std::string::npos) return "";
    size_t begin = windows.rfind('\n', at);
    begin = begin == std::string::npos ? 0 : begin + 1;
    return windows.substr(begin, at - begin);
  }
  testing_support::DeviceProcess phone;
};

TEST_F(SettingsProgram, StartsFullScreenInFrontAndRegistersWithTheWatcher) {
  WriteKey();
  Start();
  // The battery query first, then the registration, each with the settings window.
  std::string handle = SettingsHandle();
  ASSERT_FALSE(handle.empty()) << phone.CtlOk({"windows"});
  ASSERT_TRUE(WatcherGot("post 0x8032 " + handle)) << phone.CtlOk({"received", "Pexo2"});
  std::string received = phone.CtlOk({"received", "Pexo2"});
  EXPECT_LT(received.find("post 0x8024 " + handle), received.find("post 0x8032 " + handle)) << received;
  EXPECT_NE(phone.CtlOk({"windows"}).find("class=KeloSettings title=\"KeloSettings\""), std::string::npos);
  // Full screen: the task bar moved off the screen and the shell's full-screen mode.
  EXPECT_TRUE(TraceHas("fullscreen \\Program Files\\Kelo\\KeloSettings.exe " + handle + " 0x2A"));
  EXPECT_TRUE(TraceHas("taskbar device HHTaskBar")) << phone.CtlOk({"trace", "dump"});
  EXPECT_NE(phone.CtlOk({"trace", "dump", "--kind", "taskbar"}).find("-1,-1 0x0"), std::string::npos);
  // The slide-in presented its sixteen frames over the whole screen, and the tick goes on
  // presenting the main list at rest: the reference picture of the in-process screens.
  EXPECT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 18; }));
  std::string shot = phone.root() + "/settings.png";
  EXPECT_EQ(phone.CtlOk({"screenshot", shot}), "480x800");
  EXPECT_EQ(screen_golden::CompareScreenshot(shot, screen_golden::kSettingsGolden, "main_wvga_0.png", 0), "");
  // The start-up lines.
  ASSERT_TRUE(LogHas("sysWidth=480 sysHeight=800")) << Log();
  EXPECT_NE(Log().find("\tKeloSettings 1.0 by Dovra\r\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find(" A=0 D="), std::string::npos) << Log();
}

TEST_F(SettingsProgram, ATurnedPhoneShowsTheMainListLaidOutForLandscape) {
  WriteKey();
  Start();
  ASSERT_TRUE(Eventually([&] { return std::stoi(phone.CtlOk({"frames"})) >= 18; }));
  phone.CtlOk({"rotate", "90"});
  ASSERT_TRUE(LogHas("Main BG height 1215 CH=81 MCY=-855")) << Log();
  phone.CtlOk({"wait-frames", "3", "5000"});
  std::string shot = phone.root() + "/turned.png";
  EXPECT_EQ(phone.CtlOk({"screenshot", shot}), "800x480");
  EXPECT_EQ(screen_golden::CompareScreenshot(shot, screen_golden::kSettingsGolden, "main_wvga_90.png", 0), "");
}

TEST_F(SettingsProgram, ASecondStartBringsTheFirstForwardAndEnds) {
  WriteKey();
  Start();
  ASSERT_TRUE(LogHas("sysWidth=")) << Log();
  std::string firstLog = Log();
  phone.CtlOk({"window", "front", "Pexo2"});
  ASSERT_TRUE(Eventually([&] { return phone.CtlOk({"windows"}).find("KeloSettings\" process") != std::string::npos &&
                                      phone.CtlOk({"windows"}).find("class=Pexo2 title=\"Pexo2\" process=device visible foreground") != std::string::npos; }))
      << phone.CtlOk({"windows"});
  std::string second = phone.CtlOk({"run", kSettings});
  ASSERT_EQ(second.rfind("process=", 0), 0u) << second;
  std::string id = second.substr(8);
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  // The second program ended; one settings window remains, and the first run's log is untouched.
  EXPECT_TRUE(Eventually([&] { return phone.CtlOk({"proc", "list"}).find(id + " ") == std::string::npos; }))
      << phone.CtlOk({"proc", "list"});
  std::string windows = phone.CtlOk({"windows"});
  EXPECT_EQ(Count(windows, "class=KeloSettings"), 1) << windows;
  EXPECT_EQ(Log().substr(0, firstLog.size()), firstLog);
  EXPECT_EQ(Count(Log(), "sysWidth="), 1) << Log();
}

TEST_F(SettingsProgram, TheShellsCloseUnregistersGivesTheTaskBarBackAndEnds) {
  WriteKey();
  Start();
  std::string handle = SettingsHandle();
  ASSERT_TRUE(WatcherGot("post 0x8032 " + handle));
  ASSERT_TRUE(TraceHas("taskbar device"));
  phone.CtlOk({"window", "close", "KeloSettings"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
  ASSERT_TRUE(WatcherGot("post 0x8033 " + handle)) << phone.CtlOk({"received", "Pexo2"});
  // Unregistered once, although the close and the window's destruction both end the program.
  EXPECT_EQ(Count(phone.CtlOk({"received", "Pexo2"}), "post 0x8033 "), 1) << phone.CtlOk({"received", "Pexo2"});
  // The task bar back where it was: the last move of it is not off the screen.
  std::string moves = phone.CtlOk({"trace", "dump", "--kind", "taskbar"});
  ASSERT_EQ(Count(moves, "taskbar device"), 2) << moves;
  EXPECT_NE(moves.find("0,0 480x", moves.rfind("taskbar device")), std::string::npos) << moves;
  EXPECT_TRUE(LogHas("quit")) << Log();
}

TEST_F(SettingsProgram, TheFirstRunShowsTheNoticeAndThenTheDisclaimer) {
  Start();
  ASSERT_TRUE(LogHas("sysWidth=")) << Log();
  std::string boxes = phone.CtlOk({"messageboxes"});
  size_t notice = boxes.find("caption=\"FREEWARE LICENSE\""), disclaimer = boxes.find("caption=\"DISCLAIMER\"");
  ASSERT_NE(notice, std::string::npos) << boxes;
  ASSERT_NE(disclaimer, std::string::npos) << boxes;
  EXPECT_LT(notice, disclaimer);
  // A later start finds the key and shows nothing.
  WriteKey();
  phone.CtlOk({"window", "close", "KeloSettings"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
  Start();
  EXPECT_EQ(Count(phone.CtlOk({"messageboxes"}), "FREEWARE LICENSE"), 1);
}

TEST_F(SettingsProgram, AMissingSkinImageIsNamedAndClosesTheLockScreenAndTheWatcher) {
  WriteKey();
  phone.CtlOk({"rm", "\\Program Files\\Kelo\\gfx\\stbox.png"});
  phone.CtlOk({"run", kSettings});
  ASSERT_TRUE(Eventually([&] {
    return phone.CtlOk({"messageboxes"}).find("File (\\Program Files\\Kelo\\gfx\\stbox.png) is missed, please "
                                              "reinstall Kelo.") != std::string::npos;
  })) << phone.CtlOk({"messageboxes"});
  EXPECT_TRUE(WatcherGot("post 0x0010 0x1 0x0")) << phone.CtlOk({"received", "Pexo2"});
  EXPECT_TRUE(Eventually([&] { return phone.CtlOk({"received", "Kelo"}).find("post 0x0010 0x1 0x0") != std::string::npos; }));
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
}

// The command line's back-end switch counts only at its start, in any case, for this run.
TEST_F(SettingsProgram, TheBackEndSwitchesCountAtTheStartOfTheCommandLine) {
  struct Case {
    const char* arguments;
    const char* backEnd;
  };
  for (const Case& c : {Case{"-GDI", " D=3\r\n"}, Case{"-ddraw", " D=2\r\n"}, Case{"x -gdi", " D=1\r\n"}}) {
    SCOPED_TRACE(c.arguments);
    phone.CtlOk({"reg", "set", kKey, "DisplayMode", "binary", "00"});
    Start(c.arguments);
    EXPECT_TRUE(LogHas(c.backEnd)) << Log();
    phone.CtlOk({"window", "close", "KeloSettings"});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
    // The switch is not written back.
    EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "DisplayMode"}), "binary 00");
  }
}

struct Density {
  const char* profile;
  const char* scaled;
};

class SettingsDensity : public ::testing::TestWithParam<Density> {};

TEST_P(SettingsDensity, ThePixelScaleFollowsTheScreensDpi) {
  testing_support::DeviceProcess phone(GetParam().profile);
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
  phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  phone.CtlOk({"run", kSettings});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  std::string path = phone.fs() + "/Program Files/Kelo/kelo Settings.log";
  EXPECT_TRUE(Eventually([&] { return testing_support::ReadUtf16Text(path).find(GetParam().scaled) != std::string::npos; }))
      << testing_support::ReadUtf16Text(path);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SettingsDensity,
                         ::testing::Values(Density{"qvga", "\ts(100)=100\r\n"}, Density{"wvga", "\ts(100)=200\r\n"}),
                         [](const ::testing::TestParamInfo<Density>& info) { return std::string(info.param.profile); });

}  // namespace

namespace {

class SettingsInFront : public SettingsProgram {};

// Another program in front: the settings program gives the keys, the task bar and the
// shell's full screen back, and takes them again when it comes back in front.
TEST_F(SettingsInFront, LosingTheFrontGivesTheTaskBarBackAndComingBackHidesItAgain) {
  WriteKey();
  Start();
  ASSERT_TRUE(TraceHas("taskbar device"));
  std::string handle = SettingsHandle();
  std::string since = phone.CtlOk({"trace", "last"});
  phone.CtlOk({"window", "front", "Pexo2"});
  auto traceSince = [&] { return phone.CtlOk({"trace", "dump", "--since", since}); };
  ASSERT_TRUE(Eventually([&] { return traceSince().find("KeloSettings.exe " + handle + " 0x11") != std::string::npos; }))
      << traceSince();
  // The program gives the keys back while it handles the loss of the front, after the trace's first entry.
  EXPECT_TRUE(Eventually([&] {
    return traceSince().find("key-capture \\Program Files\\Kelo\\KeloSettings.exe off") != std::string::npos;
  })) << traceSince();
  EXPECT_EQ(Count(traceSince(), "taskbar device"), 1) << traceSince();
  EXPECT_EQ(traceSince().find("-1,-1"), std::string::npos) << traceSince();
  since = phone.CtlOk({"trace", "last"});
  phone.CtlOk({"window", "front", "KeloSettings"});
  ASSERT_TRUE(Eventually([&] { return traceSince().find("-1,-1 0x0") != std::string::npos; })) << traceSince();
  EXPECT_TRUE(Eventually([&] { return traceSince().find("KeloSettings.exe " + handle + " 0x2A") != std::string::npos; }))
      << traceSince();
}

// The end key, the talk key and the Windows key end the program at once.
TEST_F(SettingsInFront, TheExitKeysEndTheProgram) {
  WriteKey();
  for (const char* key : {"end", "talk", "0x5B"}) {
    SCOPED_TRACE(key);
    std::string since = phone.CtlOk({"trace", "last"});
    Start();
    // The keys reach the program once its display holds them, at the end of its start-up.
    ASSERT_TRUE(Eventually([&] {
      return phone.CtlOk({"trace", "dump", "--since", since}).find("KeloSettings.exe on") != std::string::npos;
    }));
    std::string handle = SettingsHandle();
    phone.CtlOk({"key", key});
    phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
    EXPECT_TRUE(WatcherGot("post 0x8033 " + handle));
  }
}

}  // namespace
