// The chooser's file flow on a phone, by taps: a row of the file list opens the sound menu or
// the question of its request; the choice is written into the configuration key, the
// settings program hears of a theme or an exceptions program, and the chooser hides (it stays
// shown for more exceptions). A write the registry refuses is logged and keeps the chooser
// shown with nothing posted. A second pick of an exceptions row opens no question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

using testing_support::Eventually;

const char* kChooser = "\\Program Files\\Kelo\\keloc.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kUnit = 2;  // wvga
constexpr int kWidth = 480, kHeight = 800;
int s(int n) { return n * kUnit; }

struct Pick {
  const char* name;
  const char* startPath;
  const char* file;     // the first file row
  const char* value;    // the value written
  const char* written;  // its text as `reg get` shows it
  const char* posted;   // what the settings program's window receives, or ""
  bool sound;           // the sound menu and the Lock button, else the question's OK
  bool hides;
};

const Pick kPicks[] = {
    {"LockSound", "\\Program Files\\Kelo\\*.wav", "\\Program Files\\Kelo\\Tones\\bell.wav", "LockSound",
     "sz0 \\Program Files\\Kelo\\Tones\\bell.wav", "", true, true},
    {"Theme", "\\Program Files\\Kelo\\*.kelo", "\\Program Files\\Kelo\\night.kelo", "LoadTheme",
     "sz0 \\Program Files\\Kelo\\night.kelo", "post 0x8062 0x0 0x0", false, true},
    {"UnlockProgram", "\\Program Files\\*.exe", "\\Program Files\\Apps\\nav.exe", "UnlockRunEXE",
     "sz0 \\Program Files\\Apps\\nav.exe", "", false, true},
    {"Exception", "\\Program Files\\*.exec", "\\Program Files\\Apps\\nav.exe", "TempExceptionEXE", "sz0 nav.exe",
     "post 0x802E 0x0 0x0", false, false},
};

class FileFlowPhone : public ::testing::Test {
 protected:
  explicit FileFlowPhone(bool booted = false) : phone("wvga", booted) {}
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    const std::string gfx = phone.fs() + "/Program Files/Kelo/gfx/";
    itemHeight = testing_support::PngSize(gfx + "stbuttonL.png").height;
    const auto buttons = testing_support::PngSize(gfx + "stbutton.png");
    buttonWidth = buttons.width / 3;
    buttonHeight = buttons.height;
    ASSERT_GT(itemHeight, 0);
    ASSERT_GT(buttonHeight, 0);
  }
  void MakeFile(const std::string& devicePath) {
    std::string path = phone.fs() + devicePath;
    for (char& c : path)
      if (c == '\\') c = '/';
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
  }
  void Start(const std::string& path) {
    phone.CtlOk({"run", kChooser, path});
    phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
    ASSERT_TRUE(LogHas("nBM=")) << Log();
    phone.Ctl({"wait-frames", "8", "3000"});  // the slide-in
  }
  // A finger held long enough for a row (more than 80 ms).
  void Tap(int x, int y) {
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(200000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.Ctl({"wait-frames", "6", "3000"});
  }
  int RowY(int row) const { return s(48) + row * s(28) + s(14); }
  int ButtonRowY() const { return kHeight - s(44) + buttonHeight / 2; }
  // The row's menu or question answered: Lock in the sound menu, else OK.
  void Choose(const Pick& pick, int row) {
    Tap(100, RowY(row));
    if (pick.sound) {
      const int menuTop = kHeight - s(15) - 4 * (itemHeight + s(4));
      Tap(kWidth / 2, menuTop + s(4) + itemHeight / 2);  // Set as Lock/Unlock Sound
      Tap(s(10) + buttonWidth / 2, ButtonRowY());       // Lock
    } else {
      Tap(s(30) + buttonWidth / 2, ButtonRowY());  // OK
    }
  }
  std::string Log() const { return testing_support::ReadUtf16Text(phone.fs() + "/Program Files/Kelo/keloc.log"); }
  bool LogHas(const std::string& text) {
    return Eventually([&] { return Log().find(text) != std::string::npos; });
  }
  std::string Value(const std::string& name) {
    auto r = phone.Ctl({"reg", "get", kKey, name});
    return r.ok ? r.text : "absent";
  }
  std::string SettingsReceived() { return phone.CtlOk({"received", "KeloSettings"}); }
  testing_support::DeviceProcess phone;
  int itemHeight = 0, buttonWidth = 0, buttonHeight = 0;
};

// The chooser alone, with stand-ins for the watcher and the settings program's window.
class FileFlowOnAPhone : public FileFlowPhone, public ::testing::WithParamInterface<Pick> {
 protected:
  void SetUp() override {
    FileFlowPhone::SetUp();
    phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});
    phone.CtlOk({"stub-window", "KeloSettings", "KeloSettings"});
  }
};

TEST_P(FileFlowOnAPhone, APickedRowIsWrittenToldAndHides) {
  const Pick& pick = GetParam();
  MakeFile(pick.file);
  Start(pick.startPath);
  Choose(pick, 0);
  ASSERT_TRUE(Eventually([&] { return Value(pick.value) == pick.written; })) << Value(pick.value) << "\n" << Log();
  if (pick.hides) {
    phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});
  } else {
    phone.Ctl({"wait-frames", "4", "2000"});
    EXPECT_EQ(phone.CtlOk({"wait-window", "KeloC", "100", "--foreground"}).find("error"), std::string::npos);
  }
  if (*pick.posted) {
    EXPECT_TRUE(Eventually([&] { return SettingsReceived().find(pick.posted) != std::string::npos; }))
        << SettingsReceived();
  } else {
    EXPECT_EQ(SettingsReceived().find("post 0x80"), std::string::npos) << SettingsReceived();
  }
}

TEST_P(FileFlowOnAPhone, AWriteTheRegistryRefusesIsLoggedAndKeepsTheChooserShown) {
  const Pick& pick = GetParam();
  MakeFile(pick.file);
  phone.CtlOk({"fault", "add", "registry.write", kKey + "\\" + pick.value});
  Start(pick.startPath);
  Choose(pick, 0);
  ASSERT_TRUE(LogHas(std::string("write ") + pick.value + " failed")) << Log();
  phone.Ctl({"wait-frames", "6", "2000"});
  phone.CtlOk({"wait-window", "KeloC", "100", "--foreground"});
  EXPECT_EQ(Value(pick.value), "absent");
  EXPECT_EQ(SettingsReceived().find("post 0x80"), std::string::npos) << SettingsReceived();
}

INSTANTIATE_TEST_SUITE_P(Requests, FileFlowOnAPhone, ::testing::ValuesIn(kPicks),
                         [](const ::testing::TestParamInfo<Pick>& info) { return info.param.name; });

// The exceptions request: each pick posts once and marks its row, so a second tap on an added
// row opens no question; another row with the same program's name posts again (the settings
// program lists it once).
TEST_F(FileFlowOnAPhone, AnAddedExceptionsRowOpensNoQuestionAgain) {
  const Pick& pick = kPicks[3];
  MakeFile("\\Program Files\\Apps\\nav.exe");
  MakeFile("\\Program Files\\Apps\\Old\\nav.exe");
  Start(pick.startPath);
  Choose(pick, 0);
  ASSERT_TRUE(Eventually([&] { return testing_support::Count(SettingsReceived(), "post 0x802E") == 1; }))
      << SettingsReceived();
  // The row is marked: a tap opens no question, which would darken the list behind it.
  Tap(100, RowY(0));
  const std::string shot = phone.root() + "/again.png";
  phone.CtlOk({"screenshot", shot});
  testing_support::RgbImage image;
  ASSERT_TRUE(testing_support::ReadPng(shot, &image));
  EXPECT_GT(image.At(kWidth / 2, RowY(6))[1], 240);
  Choose(pick, 1);
  ASSERT_TRUE(Eventually([&] { return testing_support::Count(SettingsReceived(), "post 0x802E") == 2; }))
      << SettingsReceived();
  phone.Ctl({"wait-frames", "4", "2000"});
  EXPECT_EQ(testing_support::Count(SettingsReceived(), "post 0x802E"), 2) << SettingsReceived();
  phone.CtlOk({"wait-window", "KeloC", "100", "--foreground"});
}

// The settings program and the chooser on a booted phone: two rows naming one program, picked
// one after the other, list it once; after a reboot the watcher finds it running and does not
// lock.
class ExceptionsOnABootedPhone : public FileFlowPhone {
 protected:
  ExceptionsOnABootedPhone() : FileFlowPhone(true) {}
};

TEST_F(ExceptionsOnABootedPhone, AProgramPickedTwiceIsListedOnceAndTheWatcherFindsIt) {
  const std::string exceptions = kKey + "\\Exceptions";
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  phone.CtlOk({"wait-window", "Pexo2", "5000"});
  MakeFile("\\Program Files\\Apps\\nav.exe");
  MakeFile("\\Program Files\\Apps\\Old\\nav.exe");
  phone.CtlOk({"run", "\\Program Files\\Kelo\\KeloSettings.exe"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  const std::string settingsLog = phone.fs() + "/Program Files/Kelo/kelo Settings.log";
  // The settings program's slide-in is over before the chooser comes in front of it.
  ASSERT_TRUE(Eventually([&] {
    return testing_support::ReadUtf16Text(settingsLog).find("SetAllTimer") != std::string::npos;
  }));
  Start("\\Program Files\\*.exec");
  Choose(kPicks[3], 0);
  Choose(kPicks[3], 1);
  ASSERT_TRUE(Eventually([&] {
    return testing_support::Count(testing_support::ReadUtf16Text(settingsLog), "AddException nav.exe") == 2;
  })) << testing_support::ReadUtf16Text(settingsLog);
  int listed = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string name = (i < 10 ? "ExceptionEXE0" : "ExceptionEXE") + std::to_string(i);
    if (phone.CtlOk({"reg", "get", exceptions, name}) == "sz nav.exe") ++listed;
  }
  EXPECT_EQ(listed, 1);
  EXPECT_EQ(phone.CtlOk({"reg", "get", exceptions, "ExceptionEXE06"}), "sz nav.exe");

  // The watcher reads the list when it starts: with the program running (in front or not), a
  // wake does not lock.
  phone.CtlOk({"reg", "set", kKey, "ExceptionEXEisFG", "binary", "00"});
  phone.CtlOk({"reboot"});
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  phone.CtlOk({"wait-window", "Pexo2", "5000"});
  phone.CtlOk({"proc", "start", "nav.exe"});
  phone.CtlOk({"time", "advance", "10000"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"wait-event", "power", "unattended"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"time", "advance", "5000"});
  ASSERT_TRUE(Eventually([&] {
    return phone.CtlOk({"log", "pexo2"}).find("nav.exe is running") != std::string::npos;
  })) << phone.CtlOk({"log", "pexo2"});
  EXPECT_EQ(phone.CtlOk({"wait-window", "Kelo", "100", "--hidden"}).find("error"), std::string::npos);
}

}  // namespace
