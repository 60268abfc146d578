// The helpers the watcher and the settings program are built with: the vibration LED and
// vibration through the LED driver as the phone records it, the logged file test and the
// stylus test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "library/service_checks.h"
#include "library/vibrate.h"
#include "platform/time/clock.h"
#include "tests/support/log_files.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// The phone's vibrations: "TICK MS PROGRAM" lines.
std::vector<std::string> Vibrations(const TestDevice& dev) {
  std::string text = dev.CtlOk({"led", "vibrations"});
  std::vector<std::string> lines;
  size_t start = 0;
  while (!text.empty() && start <= text.size()) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

std::string LogText(const TestDevice& dev) {
  return testing_support::ReadUtf16Text(dev.HostPath("\\Program Files\\Kelo\\kelo.log"));
}

class WatcherServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    ProgramDebugOn = 0;
    VibrationLED = kNoVibrationLed;
  }
  void TearDown() override {
    ProgramDebugOn = 0;
    VibrationLED = kNoVibrationLed;
  }
  TestDevice dev;
};

TEST_F(WatcherServicesTest, VibrateSwitchesTheVibratorOnForTheDuration) {
  VibrationLED = 1;  // the phone's vibrator (the last of its two LEDs)
  Vibrate(35);
  std::vector<std::string> v = Vibrations(dev);
  ASSERT_EQ(v.size(), 1u) << dev.CtlOk({"led"});
  // "TICK MS kelo.exe": the vibrator was on at least as long as asked.
  std::istringstream fields(v[0]);
  uint32_t tick = 0, ms = 0;
  std::string program;
  fields >> tick >> ms >> program;
  EXPECT_GE(ms, 35u) << v[0];
  EXPECT_EQ(program, "kelo.exe");
  EXPECT_EQ(dev.CtlOk({"led", "state"}), "0 off\n1 off");
}

TEST_F(WatcherServicesTest, VibrateDoesNothingWithoutAVibrationLed) {
  Vibrate(150);
  EXPECT_EQ(dev.CtlOk({"led"}), "");
  // An index the phone does not have switches nothing and does not wait.
  platform::clock::UseManualClock();
  uint32_t before = GetTickCount();
  VibrationLED = 7;
  Vibrate(150);
  EXPECT_EQ(GetTickCount(), before);
  platform::clock::UseRealClock();
  EXPECT_EQ(dev.CtlOk({"led"}), "");
}

TEST_F(WatcherServicesTest, VibrateBlocksItsThreadForTheDuration) {
  platform::clock::UseManualClock();
  uint32_t before = GetTickCount();
  VibrationLED = 0;
  Vibrate(150);
  EXPECT_EQ(GetTickCount() - before, 150u);
  platform::clock::UseRealClock();
  std::string timeline = dev.CtlOk({"led"});
  EXPECT_NE(timeline.find(" 0 on kelo.exe\n"), std::string::npos) << timeline;
  EXPECT_NE(timeline.find(" 0 off kelo.exe"), std::string::npos) << timeline;
}

TEST_F(WatcherServicesTest, FileExistsLoggedTestsFilesAndFoldersAndLogsWithDebugOn) {
  std::filesystem::create_directories(dev.HostPath("\\Program Files\\Kelo\\gfx"));
  std::ofstream(dev.HostPath("\\Program Files\\Kelo\\kelo.exe")) << "program";
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  EXPECT_EQ(FileExistsLogged(u"\\Program Files\\Kelo\\kelo.exe"), 1);
  ProgramDebugOn = 1;
  EXPECT_EQ(FileExistsLogged(u"\\Program Files\\Kelo\\KELO.EXE"), 1);
  EXPECT_EQ(FileExistsLogged(u"\\Program Files\\Kelo\\gfx"), 1);
  EXPECT_EQ(FileExistsLogged(u"\\Program Files\\Kelo\\fenu.exe"), 0);
  EXPECT_EQ(FileExistsLogged(u""), 0);
  EXPECT_EQ(FileExistsLogged(nullptr), 0);
  CloseLogFile(&ProgramLog);
  std::string log = LogText(dev);
  EXPECT_EQ(log.find("\\Program Files\\Kelo\\kelo.exe (1)"), std::string::npos) << "logged without DebugOn";
  EXPECT_NE(log.find("\\Program Files\\Kelo\\KELO.EXE (1)"), std::string::npos) << log;
  EXPECT_NE(log.find("\\Program Files\\Kelo\\gfx (1)"), std::string::npos) << log;
  EXPECT_NE(log.find("\\Program Files\\Kelo\\fenu.exe (0)"), std::string::npos) << log;
  EXPECT_EQ(log.find("\t (0)\r\n"), std::string::npos) << "an empty name is not logged";
}

TEST_F(WatcherServicesTest, VibrateLogsItsDurationAndLedWithDebugOn) {
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  VibrationLED = 1;
  Vibrate(1);
  ProgramDebugOn = 1;
  Vibrate(2);
  CloseLogFile(&ProgramLog);
  std::string log = LogText(dev);
  EXPECT_EQ(log.find("Vibrate 1(1)"), std::string::npos);
  EXPECT_NE(log.find("Vibrate 2(1)"), std::string::npos) << log;
}

TEST_F(WatcherServicesTest, StylusStatusNeedsAFourByteValue) {
  const std::string key = "HKCU\\ControlPanel\\Keybd";
  EXPECT_EQ(StylusStatusAvailable(), 1);  // the phone reports its stylus from the start
  dev.CtlOk({"reg", "set", key, "StylusOutStatus", "binary", "01"});
  EXPECT_EQ(StylusStatusAvailable(), 0);
  dev.CtlOk({"reg", "set", key, "StylusOutStatus", "dword", "1"});
  EXPECT_EQ(StylusStatusAvailable(), 1);
  dev.CtlOk({"reg", "delete", key, "StylusOutStatus"});
  EXPECT_EQ(StylusStatusAvailable(), 0);
}

// The last LED vibrates; the settings program's largest choice is the same index, or 100
// when the phone cannot tell its LEDs.
struct LedCase {
  const char* profileLines;
  int index;
  int ledMax;
};

class VibrationLedTest : public ::testing::TestWithParam<LedCase> {};

TEST_P(VibrationLedTest, TheLastLedOr255WithoutOne) {
  TestDevice dev("wvga", u"\\Program Files\\Kelo\\KeloSettings.exe", true, GetParam().profileLines);
  ASSERT_TRUE(dev.ok()) << dev.error();
  BYTE ledMax = 77;
  EXPECT_EQ(FindVibrationLed(&ledMax), GetParam().index);
  EXPECT_EQ(ledMax, GetParam().ledMax);
  EXPECT_EQ(FindVibrationLed(), GetParam().index);  // the watcher asks without a choice to set
}

INSTANTIATE_TEST_SUITE_P(Counts, VibrationLedTest,
                         ::testing::Values(LedCase{"", 1, 1}, LedCase{"leds = 1\n", 0, 0},
                                           LedCase{"leds = 3\n", 2, 2},
                                           LedCase{"leds = 0\n", 255, 255},  // count 0 wraps to 255
                                           LedCase{"leds = none\n", 255, kUnknownLedMax}));

TEST_F(WatcherServicesTest, LedOnAndOffSwitchTheLedTheyName) {
  EXPECT_TRUE(LedOn(0));
  EXPECT_NE(dev.CtlOk({"led", "state"}).find("0 on"), std::string::npos) << dev.CtlOk({"led", "state"});
  EXPECT_TRUE(LedOff(0));
  EXPECT_NE(dev.CtlOk({"led", "state"}).find("0 off"), std::string::npos) << dev.CtlOk({"led", "state"});
  EXPECT_FALSE(LedOn(9));  // the phone has two
}

}  // namespace
