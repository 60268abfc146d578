// The PIN set, changed and removed in the settings program on a booted phone, only by taps
// and keys as a person would: a new PIN typed on the pad's keys and confirmed on the phone's
// keys, then saved, is stored in its protected form alone, and the lock screen asks for it;
// changing it asks for the old one first (a wrong one keeps the pad), and removing it leaves
// no stored PIN and the lock off. With DebugOn no program's log ever holds a PIN typed, nor
// a code of a digit key (the watcher's keyboard hook included), nor the settings export.
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/settings_on_a_phone.h"
#include "tests/support/log_files.h"
#include "tests/support/stored_pins.h"
#include "tests/support/text_count.h"

namespace {

using settings_on_a_phone::kKey;
using settings_on_a_phone::s;

const char* kFirstPin = "2580";
const char* kSecondPin = "1379";

class PinSetInSettings : public settings_on_a_phone::SettingsOnAPhone {
 protected:
  void SetUp() override {
    SettingsOnAPhone::SetUp();
    if (HasFatalFailure()) return;
    phone.CtlOk({"reg", "set", kKey, "DpadOn", "binary", "01"});
  }
  // The General page's Password Lock row (under the one-row Autostart switch) opens the pad.
  void OpenPadOnPage() {
    const int before = testing_support::Count(SettingsLog(), "PW loading gfx");
    TapPageRow(s(45) + rowHeight);
    ASSERT_TRUE(testing_support::Eventually(
        [&] { return testing_support::Count(SettingsLog(), "PW loading gfx") > before; }))
        << SettingsLog();
  }
  void OpenPad() {
    TapMenuRow(0);
    OpenPadOnPage();
  }
  void TapDigits(const char* digits) {
    for (const char* d = digits; *d; ++d) TapPadKey(*d - '0');
  }
  void KeyDigits(const char* digits) {
    for (const char* d = digits; *d; ++d) phone.CtlOk({"key", std::string(1, *d)});
  }
  // The pad closed by its last step: back on the page.
  void WaitPadClosed(int times) {
    ASSERT_TRUE(testing_support::Eventually(
        [&] { return testing_support::Count(SettingsLog(), "PW Unloading gfx") >= times; }))
        << SettingsLog();
  }
  // The stored PIN as text: the protected form is a password-hash string without terminator.
  std::string StoredPin() {
    const std::vector<BYTE> bytes = stored_pins::FromRegAnswer(phone.CtlOk({"reg", "get", kKey, "SavedPassword"}));
    return std::string(bytes.begin(), bytes.end());
  }
  static bool Protects(const std::string& stored, const char* pin) {
    return stored.rfind("$argon2id$", 0) == 0 && crypto_pwhash_str_verify(stored.c_str(), pin, 4) == 0;
  }
  // Every program's log and the settings export, as text.
  std::string Everything() {
    const std::string folder = phone.fs() + "/Program Files/Kelo/";
    std::string all;
    for (const char* log : {"kelo", "pexo2", "settings"}) all += phone.CtlOk({"log", log}) + "\n";
    all += testing_support::ReadUtf16Text(folder + "kelo Settings.reg");
    return all;
  }
  // No PIN typed so far in any of them, nor a digit key's code; the pad's touches were logged
  // without their points.
  void ExpectNoPinWritten() {
    const std::string all = Everything();
    for (const char* pin : {kFirstPin, kSecondPin}) EXPECT_EQ(all.find(pin), std::string::npos) << pin << "\n" << all;
    // The watcher's keyboard hook sees the digits typed on the settings pad too.
    for (const char* key : {"Key: 0x3", "Key: 0x6"}) EXPECT_EQ(all.find(key), std::string::npos) << key << "\n" << all;
    const std::string log = SettingsLog();
    for (const char* code : {"WM_KEYDOWN 3", "WM_KEYDOWN 6", "PadRelease "})
      EXPECT_EQ(log.find(code), std::string::npos) << code << "\n" << log;
  }
  bool KeloInFront() { return phone.Ctl({"wait-window", "Kelo", "200", "--foreground"}).ok; }
  // The lock screen up, its slider moved by the right-arrow key: the PIN pad comes, as the
  // PIN is due; a wrong PIN keeps it, `pin` unlocks.
  void UnlockWith(const char* pin) {
    LockThePhone();
    phone.CtlOk({"wait-event", "post", "0x8019", "--timeout", "5000"});  // WM_Locked
    phone.CtlOk({"reg", "set", kKey, "LastLockTime", "binary", "0100000000000000"});  // long ago
    const int pads = testing_support::Count(phone.CtlOk({"log", "kelo"}), "PW Keys loading gfx");
    phone.CtlOk({"key", "right", "down"});
    ASSERT_TRUE(testing_support::Eventually([&] {
      return testing_support::Count(phone.CtlOk({"log", "kelo"}), "PW Keys loading gfx") > pads;
    })) << phone.CtlOk({"log", "kelo"});
    phone.CtlOk({"key", "right", "up"});
    phone.Ctl({"wait-frames", "12", "5000"});
    KeyDigits("0000");
    phone.Ctl({"wait-frames", "12", "5000"});
    EXPECT_TRUE(KeloInFront()) << "a wrong PIN unlocked";
    KeyDigits(pin);
    phone.CtlOk({"wait-window", "Kelo", "8000", "--hidden"});
  }
};

TEST_F(PinSetInSettings, APinSetChangedAndRemovedByTapsIsStoredOnlyProtectedAndAskedForByTheLockScreen) {
  // Set: typed on the pad's keys, confirmed on the phone's keys, saved.
  OpenSettings();
  OpenPad();
  TapDigits(kFirstPin);
  KeyDigits(kFirstPin);
  WaitPadClosed(1);
  SaveAndWait();
  std::string stored = StoredPin();
  EXPECT_TRUE(Protects(stored, kFirstPin)) << stored;
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "PasswordLock"}), "binary 01");
  ExpectNoPinWritten();
  UnlockWith(kFirstPin);

  // Change: the old PIN first (a wrong one keeps the pad), then the new one twice.
  OpenSettings();
  OpenPad();
  TapDigits("0000");
  phone.Ctl({"wait-frames", "12", "5000"});
  EXPECT_EQ(testing_support::Count(SettingsLog(), "PW Unloading gfx"), 0) << "a wrong PIN closed the pad";
  TapDigits(kFirstPin);
  WaitPadClosed(1);
  OpenPadOnPage();
  TapDigits(kSecondPin);
  TapDigits(kSecondPin);
  WaitPadClosed(2);
  SaveAndWait();
  stored = StoredPin();
  EXPECT_TRUE(Protects(stored, kSecondPin)) << stored;
  EXPECT_FALSE(Protects(stored, kFirstPin)) << stored;
  ExpectNoPinWritten();
  UnlockWith(kSecondPin);

  // Remove: the PIN in force turns the lock off; Save deletes the stored PIN.
  OpenSettings();
  OpenPad();
  KeyDigits(kSecondPin);
  WaitPadClosed(1);
  SaveAndWait();
  EXPECT_FALSE(phone.Ctl({"reg", "get", kKey, "SavedPassword"}).ok);
  EXPECT_EQ(phone.CtlOk({"reg", "get", kKey, "PasswordLock"}), "binary 00");
  ExpectNoPinWritten();
}

}  // namespace
