// The theme archive on a booted phone, by taps as a user makes them: the settings program's
// Theme page saves the current theme into theme.kelo (which Info-ZIP's unzip and Python's
// zipfile accept); after the skin's files were changed, the chooser's report of that archive
// loads it back: the skin files are the saved ones, the watcher and the lock screen were
// started again, and the lock screen shows the skin (its top bar is not the changed one). The same archive
// picked by taps in the chooser, which the Theme page's Load Theme starts, loads too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/log_files.h"
#include "tests/support/picture_files.h"
#include "tests/support/png_read.h"
#include "tests/support/text_count.h"

namespace {

namespace fs = std::filesystem;

const char* kSettings = "\\Program Files\\Kelo\\KeloSettings.exe";
// The test peer, installed where the chooser lies, so that what it hands on comes from KeloC.
const char* kChooser = "\\Program Files\\Kelo\\keloc.exe";
const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";
constexpr int kTopBarRows = 64;  // topbar.png's height on this 192 dpi phone

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

int RunCommand(const std::string& command, std::string* output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  output->clear();
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
  return pclose(pipe);
}

// Every file under a folder, relative path to contents (the attribute tables left out).
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename() != ".kelo-attrs")
      tree[fs::relative(entry.path(), folder).generic_string()] = ReadFile(entry.path());
  return tree;
}

// A booted phone with the settings program's theme page a few taps away.
class ThemePhone : public ::testing::Test {
 protected:
  void WaitForThePrograms() {
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
    phone.CtlOk({"wait-window", "Pexo2", "5000"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
    phone.CtlOk({"time", "advance", "10000"});
  }
  std::string Kelo() const { return phone.fs() + "/Program Files/Kelo"; }
  std::string SettingsLog() const { return testing_support::ReadUtf16Text(Kelo() + "/kelo Settings.log"); }
  // A finger held 200 ms on the point, as a tap on a row or a button.
  void Tap(int x, int y) {
    phone.CtlOk({"press", std::to_string(x), std::to_string(y)});
    usleep(200000);
    phone.CtlOk({"release", std::to_string(x), std::to_string(y)});
    phone.Ctl({"wait-frames", "8", "3000"});
  }
  testing_support::DeviceProcess phone{"wvga", true};
};

class ThemeOnAPhone : public ThemePhone {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    for (const char* tool : {"unzip", "python3"}) {
      std::string where;
      ASSERT_EQ(RunCommand(std::string("command -v ") + tool, &where), 0)
          << tool << " is needed (Debian packages unzip, python3)";
    }
    fs::copy_file(std::string(KELO_BUILD_DIR) + "/bin/kelo-testpeer", Kelo() + "/keloc.exe",
                  fs::copy_options::overwrite_existing);
    WaitForThePrograms();
  }
};

TEST_F(ThemeOnAPhone, ASavedThemeLoadsBackAndTheLockScreenShowsItsSkin) {
  phone.CtlOk({"run", kSettings});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "20", "3000"});
  // The down key to the list's end brings the Theme row (the ninth) to 195..275; the Theme
  // page's Save Theme button lies at 121..201.
  for (int i = 0; i < 16; ++i) phone.CtlOk({"key", "down"});
  phone.Ctl({"wait-frames", "20", "3000"});
  Tap(240, 235);
  Tap(240, 160);
  ASSERT_TRUE(testing_support::Eventually([&] {
    return SettingsLog().find("Theme created") != std::string::npos && !fs::exists(Kelo() + "/theme.reg");
  })) << SettingsLog();
  const std::string archive = Kelo() + "/theme.kelo";
  ASSERT_TRUE(fs::exists(archive));

  // The archive as other tools read it: every file of gfx and gfx/clock, then theme.reg.
  std::string output;
  EXPECT_EQ(RunCommand("unzip -t '" + archive + "'", &output), 0) << output;
  EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;
  ASSERT_EQ(RunCommand("python3 -c \"import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                "assert z.testzip() is None; print('\\n'.join(z.namelist()))\" '" + archive + "'",
                &output),
            0)
      << output;
  size_t files = 0;
  for (const char* folder : {"gfx", "gfx/clock"})
    for (const auto& e : fs::directory_iterator(Kelo() + "/" + folder))
      if (e.is_regular_file() && e.path().filename() != ".kelo-attrs") ++files;
  EXPECT_EQ(static_cast<size_t>(std::count(output.begin(), output.end(), '\n')), files + 1) << output;
  EXPECT_NE(output.find("gfx/topbar.png\n"), std::string::npos);
  EXPECT_NE(output.find("gfx/clock/0.png\n"), std::string::npos);
  EXPECT_NE(output.find("\ntheme.reg\n"), std::string::npos);

  // The skin changed since: a red top bar, a picture gone.
  const std::string topBar = ReadFile(Kelo() + "/gfx/topbar.png");
  const std::string red = picture_files::MakePng({8, kTopBarRows, PNG_COLOR_TYPE_RGB, 8, false},
                                                 [](int, int) { return 0xFFFF0000u; });
  std::ofstream(Kelo() + "/gfx/topbar.png", std::ios::binary) << red;
  fs::remove(Kelo() + "/gfx/stbg.png");
  fs::create_directories(phone.fs() + "/My Documents");
  fs::copy_file(archive, phone.fs() + "/My Documents/mine.kelo");
  phone.CtlOk({"reg", "set", kKey, "LoadTheme", "sz", "\\My Documents\\mine.kelo"});
  // The chooser reports its pick (WM_ThemeChosen to "KeloSettings").
  phone.CtlOk({"run", kChooser, "hand", std::to_string(0x8062), "3", "0"});
  phone.CtlOk({"wait-window", "KeloSettings", "10000", "--gone"});
  EXPECT_NE(SettingsLog().find("Theme loaded 0"), std::string::npos) << SettingsLog();
  EXPECT_EQ(ReadFile(Kelo() + "/gfx/topbar.png"), topBar);
  EXPECT_TRUE(fs::exists(Kelo() + "/gfx/stbg.png"));
  EXPECT_FALSE(fs::exists(Kelo() + "/theme.load"));

  // The watcher and the lock screen were started again; the next wake locks.
  EXPECT_TRUE(testing_support::Eventually([&] {
    const std::string starts = phone.CtlOk({"trace", "dump", "--kind", "start"});
    return testing_support::Count(starts, "Pexo2.exe") >= 2 && testing_support::Count(starts, "kelo.exe") >= 2;
  })) << phone.CtlOk({"trace", "dump", "--kind", "start"});
  phone.CtlOk({"wait-window", "Pexo2", "10000"});
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  phone.CtlOk({"time", "advance", "10000"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "10", "3000"});
  const std::string shot = phone.root() + "/theme-loaded.png";
  phone.CtlOk({"screenshot", shot});
  testing_support::RgbImage screen;
  ASSERT_TRUE(testing_support::ReadPng(shot, &screen));
  int redPixels = 0, lit = 0;
  for (int y = 0; y < kTopBarRows; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const uint8_t* p = screen.At(x, y);
      if (p[0] > 200 && p[1] < 60 && p[2] < 60) ++redPixels;
      if (p[0] + p[1] + p[2] > 30) ++lit;
    }
  EXPECT_EQ(redPixels, 0);
  EXPECT_GT(lit, 0);
}

// The phone lost power while a load had the skin folder set aside and the staged one not yet
// moved in: at the next boot the watcher gives the old skin back before it starts the lock
// screen, which then shows it.
TEST_F(ThemeOnAPhone, APhoneThatLostPowerMidSwapBootsWithItsOldSkin) {
  const std::map<std::string, std::string> skin = Tree(Kelo() + "/gfx");
  ASSERT_FALSE(skin.empty());
  fs::create_directories(Kelo() + "/theme.load/gfx");
  std::ofstream(Kelo() + "/theme.load/gfx/topbar.png", std::ios::binary) << "half unpacked";
  fs::rename(Kelo() + "/gfx", Kelo() + "/theme.load/old");
  phone.CtlOk({"reboot"});
  phone.CtlOk({"wait-window", "Pexo2", "10000"});
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  EXPECT_EQ(Tree(Kelo() + "/gfx"), skin);
  phone.CtlOk({"time", "advance", "10000"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"key", "power"});
  phone.CtlOk({"wait-window", "Kelo", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "10", "3000"});
  const std::string shot = phone.root() + "/restored.png";
  phone.CtlOk({"screenshot", shot});
  testing_support::RgbImage screen;
  ASSERT_TRUE(testing_support::ReadPng(shot, &screen));
  int lit = 0;
  for (int y = 0; y < kTopBarRows; ++y)
    for (int x = 0; x < screen.width; ++x) {
      const uint8_t* p = screen.At(x, y);
      if (p[0] + p[1] + p[2] > 30) ++lit;
    }
  EXPECT_GT(lit, screen.width * kTopBarRows / 4);
}

// The same by the chooser itself: the Theme page's Load Theme starts it on the folder's
// archives, a tap on the saved archive and the question's OK load it.
class ThemeByTheChooser : public ThemePhone {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    WaitForThePrograms();
  }
};

TEST_F(ThemeByTheChooser, TheArchivePickedInTheChooserLoads) {
  phone.CtlOk({"run", kSettings});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "20", "3000"});
  for (int i = 0; i < 16; ++i) phone.CtlOk({"key", "down"});
  phone.Ctl({"wait-frames", "20", "3000"});
  Tap(240, 235);  // the Theme row
  Tap(240, 160);  // Save Theme
  ASSERT_TRUE(testing_support::Eventually([&] {
    return SettingsLog().find("Theme created") != std::string::npos && !fs::exists(Kelo() + "/theme.reg");
  })) << SettingsLog();
  // The skin changed since: a picture gone, which the load brings back.
  fs::remove(Kelo() + "/gfx/stbg.png");
  Tap(240, 282);  // Load Theme, a row and a half below Save Theme
  phone.CtlOk({"wait-window", "KeloC", "5000", "--foreground"});
  phone.Ctl({"wait-frames", "8", "3000"});  // the chooser's slide-in
  const int buttonWidth = testing_support::PngSize(Kelo() + "/gfx/stbutton.png").width / 3;
  const int buttonHeight = testing_support::PngSize(Kelo() + "/gfx/stbutton.png").height;
  ASSERT_GT(buttonHeight, 0);
  Tap(100, 96 + 28);                                     // the archive, the file list's first row
  Tap(60 + buttonWidth / 2, 800 - 88 + buttonHeight / 2);  // the question's OK
  phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});
  EXPECT_NE(SettingsLog().find("Theme loaded 0"), std::string::npos) << SettingsLog();
  EXPECT_TRUE(fs::exists(Kelo() + "/gfx/stbg.png"));
}

}  // namespace
