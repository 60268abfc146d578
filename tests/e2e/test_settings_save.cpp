// The settings program on a booted phone, used only by taps as a person would: a page opened
// from the main list, an item changed and saved: the key and the export hold the new value,
// the watcher and Kelo were started anew, and the lock screen shows the change. Default then
// Save brings the defaults back; Exit asks first and leaves the key as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/settings_on_a_phone.h"
#include "tests/support/device_process.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"
#include "tests/support/log_files.h"
#include "tests/support/reg_text_file.h"

namespace {

using testing_support::Eventually;
using testing_support::RgbImage;

using settings_on_a_phone::kHeight;
using settings_on_a_phone::kKey;
using settings_on_a_phone::kWidth;
using settings_on_a_phone::s;

const std::string kMainSection = "HKEY_CURRENT_USER\\Software\\Dovra\\Kelo";

// The ids of the running processes whose program file ends in `file`.
std::vector<std::string> ProcessIds(const std::string& list, const std::string& file) {
  std::vector<std::string> ids;
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);)
    if (line.find("\\" + file + " ") != std::string::npos) ids.push_back(line.substr(0, line.find(' ')));
  return ids;
}

class SettingsSaveOnAPhone : public settings_on_a_phone::SettingsOnAPhone {
 protected:
  explicit SettingsSaveOnAPhone(bool booted = true) : SettingsOnAPhone(booted) {}

  // The lock screen brought up by the power key, as a picture.
  RgbImage LockScreenShot(const std::string& name) {
    LockThePhone();
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    return image;
  }

  const testing_support::RegTextValue* Exported(const testing_support::RegTextFile& file, const std::string& name) {
    const auto* section = file.Find(kMainSection);
    if (!section) return nullptr;
    for (const auto& v : section->values)
      if (v.name == name) return &v;
    return nullptr;
  }
  testing_support::RegTextFile Export() const {
    return testing_support::ReadRegTextFile(phone.fs() + "/Program Files/Kelo/kelo Settings.reg");
  }
};

// The rows of the clock block (under the top bar, above the middle) in which two shots differ.
int ChangedClockRows(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return -1;
  int rows = 0;
  for (int y = s(16); y < a.height / 2; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.At(x, y), *q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) {
        ++rows;
        break;
      }
    }
  return rows;
}

TEST_F(SettingsSaveOnAPhone, ATimeFormatChangedAndSavedReachesTheKeyTheExportAndTheLockScreen) {
  const RgbImage before = LockScreenShot("before");
  ASSERT_EQ(phone.CtlOk({"reg", "get", kKey, "TimeFormat"}), "sz H':'mm");
  SlideToUnlock();
  phone.CtlOk({"wait-window", "Kelo", "5000", "--hidden"});
  const std::string processes = phone.CtlOk({"proc", "list"});
  const auto watchers = ProcessIds(processes, "Pexo2.exe"), kelos = ProcessIds(processes, "kelo.exe");
  ASSERT_EQ(watchers.size(), 1u) << processes;
  ASSERT_EQ(kelos.size(), 1u) << processes;

  OpenSettings();
  TapMenuRow(2);  // Information
  // Its second item, the time format, lies under the two rows of the date format.
  TapPlus(s(45) + 2 * rowHeight);
  TapBottomButton(1);  // Save: the dialog asks first
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "TimeFormat"}), "sz H':'mm");
  TapYes();
  phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});

  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "TimeFormat"}), "sz h':'mm tt");
  const auto file = Export();
  ASSERT_TRUE(file.ok) << file.problem;
  const auto* exported = Exported(file, "TimeFormat");
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->data, "h':'mm tt");

  // A new watcher, and with it a new Kelo, took the places of the old ones.
  ASSERT_TRUE(Eventually([&] {
    const std::string now = phone.CtlOk({"proc", "list"});
    const auto w = ProcessIds(now, "Pexo2.exe"), k = ProcessIds(now, "kelo.exe");
    return w.size() == 1 && k.size() == 1 && w != watchers && k != kelos;
  })) << phone.CtlOk({"proc", "list"});
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});

  const RgbImage after = LockScreenShot("after");
  EXPECT_GT(ChangedClockRows(before, after), s(10)) << "the clock looks the same";
}

TEST_F(SettingsSaveOnAPhone, DefaultThenSaveBringsTheDefaultsBackAndExitAsksFirst) {
  phone.CtlOk({"reg", "set", kKey, "AppointmentDays", "binary", "1E"});
  phone.CtlOk({"reg", "set", kKey, "ShowAlarm", "binary", "00"});
  OpenSettings();
  TapBottomButton(3);  // Exit asks, and No stays
  TapNo();
  TapBottomButton(2);  // Default
  TapYes();
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "AppointmentDays"}), "binary 1E") << "Default wrote before a Save";
  TapBottomButton(1);
  TapYes();
  phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "AppointmentDays"}), "binary 07");
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "ShowAlarm"}), "binary 01");
  const auto file = Export();
  ASSERT_TRUE(file.ok) << file.problem;
  ASSERT_NE(Exported(file, "AppointmentDays"), nullptr);
  EXPECT_EQ(Exported(file, "AppointmentDays")->data, "07");

  // Exit with a change made: the dialog first, and Yes leaves without saving.
  phone.CtlOk({"wait-window", "Pexo2", "10000", "--hidden"});
  OpenSettings();
  TapMenuRow(2);
  TapPlus(s(45) + 2 * rowHeight);
  TapBottomButton(3);
  phone.Ctl({"wait-frames", "5", "2000"});
  EXPECT_NE(phone.CtlOk({"windows"}).find("class=KeloSettings"), std::string::npos) << "Exit did not ask";
  TapYes();
  phone.CtlOk({"wait-window", "KeloSettings", "10000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "TimeFormat"}), "sz H':'mm");
}

// The unlock sound item opens the chooser on the install folder's sounds; a tap on a row, the
// sound menu's first item and the Unlock button pick it. The item shows the new value, Save
// stores it, and the next unlock plays it.
TEST_F(SettingsSaveOnAPhone, AnUnlockSoundPickedInTheChooserIsSavedAndPlaysAtTheNextUnlock) {
  const std::string sound = "\\Program Files\\Kelo\\Ring1.wav";
  phone.CtlOk({"pull", "\\Windows\\Ring1.wav", phone.root() + "/Ring1.wav"});
  phone.CtlOk({"push", phone.root() + "/Ring1.wav", sound});
  const int itemHeight = testing_support::PngSize(Gfx("stbuttonL.png")).height;
  ASSERT_GT(itemHeight, 0);
  OpenSettings();
  ScrollMainListToItsEnd();
  const std::vector<uint8_t> mainList = Screen();
  Tap(kWidth / 2, 153);  // the Feedback row
  ASSERT_TRUE(SettingsLogShows("Pressed Feedback")) << SettingsLog();
  WaitForStillScreen(&mainList);
  auto itemRow = [&](const std::string& name) {
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    RgbImage image;
    EXPECT_TRUE(testing_support::ReadPng(file, &image));
    return std::vector<uint8_t>(image.rgb.begin() + 250 * kWidth * 3, image.rgb.begin() + 310 * kWidth * 3);
  };
  const std::vector<uint8_t> unset = itemRow("unset");
  Tap(kWidth / 2, 281);  // the unlock sound item
  phone.CtlOk({"wait-window", "KeloC", "15000", "--foreground"});
  WaitForStillScreen();  // the chooser's slide-in
  const std::vector<uint8_t> fileList = Screen();
  Tap(100, s(48) + s(14));  // the first file row: the sound menu rises
  WaitForStillScreen(&fileList);
  const std::vector<uint8_t> menu = Screen();
  const int menuTop = kHeight - s(15) - 4 * (itemHeight + s(4));
  Tap(kWidth / 2, menuTop + s(4) + itemHeight / 2);  // Set as Lock/Unlock Sound
  WaitForStillScreen(&menu);                                   // the Lock / Unlock choice
  Tap(kWidth / 2, kHeight - s(44) + dialogButtonHeight / 2);  // Unlock, the middle button
  phone.CtlOk({"wait-window", "KeloC", "5000", "--hidden"});
  // The chooser writes the path with its terminator ("sz0").
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "UnlockSound"}), "sz0 " + sound);
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--foreground"});
  ASSERT_TRUE(Eventually([&] { return itemRow("set") != unset; })) << "the item shows no new value";

  TapBottomButton(1);  // Save, and Yes
  TapYes();
  phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});
  const auto file = Export();
  ASSERT_TRUE(file.ok) << file.problem;
  const auto* exported = Exported(file, "UnlockSound");
  ASSERT_NE(exported, nullptr);
  EXPECT_EQ(exported->data, sound);
  phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  phone.CtlOk({"sounds", "clear"});
  LockScreenShot("locked");
  SlideToUnlock();
  ASSERT_TRUE(Eventually([&] {
    return phone.CtlOk({"sounds"}).find(" play kelo.exe " + sound) != std::string::npos;
  })) << phone.CtlOk({"sounds"});
}

// A phone whose watcher and lock screen are stand-ins (or absent).
class SettingsSaveWithoutWatcher : public SettingsSaveOnAPhone {
 protected:
  SettingsSaveWithoutWatcher() : SettingsSaveOnAPhone(false) {}
  void Save() {
    phone.CtlOk({"reg", "set", kKey, "AutoStart", "binary", "01"});  // not the first run
    OpenSettings();
    TapBottomButton(1);
    TapYes();
  }
};

TEST_F(SettingsSaveWithoutWatcher, WithoutAWatcherTheSaveStartsOneAtOnce) {
  Save();
  EXPECT_NE(phone.CtlOk({"wait-event", "start", "KeloSettings.exe \\Program Files\\Kelo\\Pexo2.exe \"\""}), "");
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
}

TEST_F(SettingsSaveWithoutWatcher, AWatcherThatDoesNotCloseGetsTheNoticeAndNoSuccessor) {
  phone.CtlOk({"stub-window", "Pexo2", "Pexo2"});  // records, and never closes
  phone.CtlOk({"stub-window", "Kelo", "Kelo"});
  Save();
  // After the program's own 20 waits of 500 ms (its window thread blocked meanwhile).
  ASSERT_TRUE(Eventually([&] {
    usleep(100000);
    return phone.CtlOk({"messageboxes"}).find("Cannot restart Pexo2, please soft-reset your device.") !=
           std::string::npos;
  })) << phone.CtlOk({"messageboxes"});
  EXPECT_NE(phone.CtlOk({"received", "Kelo"}).find("post 0x0010 0x0 0x0 from KeloSettings.exe"), std::string::npos)
      << phone.CtlOk({"received", "Kelo"});
  EXPECT_NE(phone.CtlOk({"received", "Pexo2"}).find("post 0x0010 0x0 0x0 from KeloSettings.exe"), std::string::npos)
      << phone.CtlOk({"received", "Pexo2"});
  phone.CtlOk({"wait-window", "KeloSettings", "5000", "--gone"});
  EXPECT_EQ(phone.CtlOk({"trace", "dump", "--kind", "start"}).find("\\Pexo2.exe"), std::string::npos);
}

}  // namespace
