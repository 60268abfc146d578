// A language chosen by taps on the settings program's Language page of a booted phone: from
// the project's own pack, German becomes lang.ini, the settings program shows its German
// texts at its next start and the lock screen (started anew by the Save that follows) shows
// German on its PIN pad. From a pack whose German item is damaged, lang.ini stays as it was
// and the Save and restart still go on.
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/settings_on_a_phone.h"
#include "tests/support/eventually.h"
#include "tests/support/png_read.h"
#include "tests/support/stored_pins.h"
#include "tests/support/text_count.h"

namespace {

using settings_on_a_phone::kHeight;
using settings_on_a_phone::kKey;
using settings_on_a_phone::kWidth;
using settings_on_a_phone::s;
using testing_support::RgbImage;

constexpr int kLanguagePage = 10;
constexpr int kGermanRow = 13;  // in the list's order of the 39 languages
constexpr int kScroll = 300;
const char* kPin = "2580";

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return "(none)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class LanguageOnAPhone : public settings_on_a_phone::SettingsOnAPhone {
 protected:
  std::string Installed(const std::string& name) const { return phone.fs() + "/Program Files/Kelo/" + name; }
  std::string PackItem(const std::string& language) const {
    return ReadBytes(std::string(KELO_BUILD_DIR) + "/language-pack/lang." + language + ".ini");
  }

  // The main list scrolled to the Language row and the row held; the language list scrolled
  // up as well and the German row held: the dialog asks; Yes.
  void ChooseGerman() {
    DragUp(kScroll);
    TapMenuRow(kLanguagePage, kScroll);
    DragUp(kScroll);
    const int x = kWidth / 2;
    const int rowTop = s(16) + s(40) + kGermanRow * s(30) - kScroll;
    phone.CtlOk({"trace", "clear"});
    Tap(x, rowTop + s(15));
    TapYes();
    phone.CtlOk({"wait-window", "KeloSettings", "15000", "--gone"});
    phone.CtlOk({"wait-event", "start", "\\Program Files\\Kelo\\kelo.exe", "--timeout", "10000"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  }

  // The lock screen's PIN pad (the PIN is due) as a picture, then unlocked.
  RgbImage PadShot(const std::string& name) {
    LockThePhone();
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked
    phone.CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});  // long ago
    phone.CtlOk({"key", "right", "down"});
    EXPECT_TRUE(testing_support::Eventually(
        [&] { return phone.CtlOk({"log", "kelo"}).find("PW Keys loading gfx") != std::string::npos; }))
        << phone.CtlOk({"log", "kelo"});
    phone.CtlOk({"key", "right", "up"});
    phone.Ctl({"wait-frames", "12", "5000"});
    RgbImage image;
    const std::string file = phone.root() + "/" + name + ".png";
    phone.CtlOk({"screenshot", file});
    EXPECT_TRUE(testing_support::ReadPng(file, &image)) << file;
    for (const char* d = kPin; *d; ++d) phone.CtlOk({"key", std::string(1, *d)});
    phone.CtlOk({"wait-window", "Kelo", "8000", "--hidden"});
    return image;
  }
  void LockWithPin() {
    char stored[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(stored, kPin, 4, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    const std::string text(stored);
    phone.CtlOk({"reg", "set", kKey, "PasswordLock", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "SavedPassword", "binary",
                 stored_pins::Hex(std::vector<BYTE>(text.begin(), text.end()))});
    phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "01"});
    phone.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});  // the pad's log line
    // Kelo reads its settings when it starts: the watcher and Kelo closed and the watcher
    // started again, past the first minute after boot (no boot lock).
    phone.CtlOk({"time", "advance", "60000"});
    phone.CtlOk({"window", "close", "Kelo"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--gone"});
    phone.CtlOk({"window", "close", "Pexo2"});
    phone.CtlOk({"wait-window", "Pexo2", "10000", "--gone"});
    phone.CtlOk({"run", "\\Program Files\\Kelo\\Pexo2.exe"});
    phone.CtlOk({"wait-window", "Kelo", "10000", "--hidden"});
  }
};

// The pixels of the band between the status bar and the pad's keys in which two shots differ.
int ChangedPromptPixels(const RgbImage& a, const RgbImage& b, int keysTop) {
  if (a.width != b.width || a.height != b.height || a.width == 0) return -1;
  int changed = 0;
  for (int y = s(20); y < keysTop; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.At(x, y), *q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++changed;
    }
  return changed;
}

TEST_F(LanguageOnAPhone, GermanFromTheOwnPackChangesTheSettingsAndTheLockScreenTexts) {
  const std::string german = PackItem("German");
  ASSERT_NE(german, "(none)");
  ASSERT_FALSE(ReadBytes(Installed("lang.ini")) == german);
  LockWithPin();
  const RgbImage english = PadShot("pad-english");
  OpenSettings();
  EXPECT_NE(SettingsLog().find("General ("), std::string::npos) << SettingsLog();
  ChooseGerman();
  EXPECT_TRUE(ReadBytes(Installed("lang.ini")) == german) << "lang.ini is not the pack's German item\n" << SettingsLog();
  EXPECT_EQ(ReadBytes(Installed("lang.ini.new")), "(none)");

  OpenSettings();
  EXPECT_NE(SettingsLog().find("Allgemein ("), std::string::npos) << SettingsLog();
  phone.CtlOk({"key", "f4"});  // leaves at once
  phone.CtlOk({"wait-window", "KeloSettings", "10000", "--gone"});
  const RgbImage deutsch = PadShot("pad-german");
  EXPECT_GT(ChangedPromptPixels(english, deutsch, kHeight - 4 * padKeyHeight), 100)
      << "the pad's prompt did not change";
}

TEST_F(LanguageOnAPhone, ADamagedPackLeavesLangIniAsItWasAndTheSaveGoesOn) {
  // The German item's data, past its local header, name and extra field, turned around.
  std::string pack = ReadBytes(Installed("KeloLanguagePack.zip"));
  const size_t name = pack.find("lang.German.ini");
  ASSERT_NE(name, std::string::npos);
  const size_t header = name - 30;
  auto word = [&](size_t at) { return static_cast<uint8_t>(pack[at]) | static_cast<uint8_t>(pack[at + 1]) << 8; };
  const size_t data = header + 30 + word(header + 26) + word(header + 28);
  for (size_t i = data; i < data + 16; ++i) pack[i] = static_cast<char>(~pack[i]);
  std::ofstream(Installed("KeloLanguagePack.zip"), std::ios::binary) << pack;
  const std::string before = ReadBytes(Installed("lang.ini"));

  OpenSettings();
  ChooseGerman();
  EXPECT_TRUE(ReadBytes(Installed("lang.ini")) == before) << "lang.ini changed";
  EXPECT_EQ(ReadBytes(Installed("lang.ini.new")), "(none)");
  EXPECT_NE(SettingsLog().find("ChangeLanguage: the pack's item cannot be read"), std::string::npos) << SettingsLog();
}

}  // namespace
