// The PIN in the store against both of its readers: each stored form as the settings
// program loads it and what its Save writes, and what the lock screen makes of the key
// before and after that Save. The settings program writes only the protected form.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>
#include <vector>

#include "library/config_values.h"
#include "library/pin_hash.h"
#include "library/vibrate.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/reset_settings.h"
#include "settings/store/save_settings.h"
#include "tests/settings/store_phone.h"
#include "tests/support/stored_pins.h"

namespace {

using settings_tests::StorePhone;
using stored_pins::Bytes;
using stored_pins::Hex;
using stored_pins::HashOf;

// What Save leaves in the key.
enum class Written { Nothing, HashOf1234, Unchanged };

struct PinCase {
  const char* what;
  std::vector<BYTE> stored;  // empty: absent
  bool lockOn;               // PasswordLock after the load (and at the lock screen)
  Written written;
  bool opensWith1234;        // the lock screen's check of 1234
};

class SavedPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.MakeFile("\\Program Files\\Kelo\\gfx\\pwbox.png");
    phone.MakeFile("\\Program Files\\Kelo\\gfx\\pwkey.png");
    wcscpy(LockState.InstallFolder, u"\\Program Files\\Kelo");
    phone.EmptyKey();
  }
  void TearDown() override { LockSettings.PasswordLock = 0; }
  std::vector<BYTE> StoredPin() {
    HKEY key = OpenConfigurationKey();
    BYTE data[kStoredPinMaxBytes] = {};
    DWORD size = 0;
    bool ok = ReadConfigBytes(key, u"SavedPassword", data, sizeof data, &size);
    if (key) RegCloseKey(key);
    return ok ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
  }
  // The lock screen's view of the key: its PIN lock and whether 1234 opens it.
  std::pair<bool, bool> LockScreenView() {
    LockSettings.PasswordLock = 0;
    ReadPasswordLock();
    return {LockSettings.PasswordLock != 0, StoredPinMatches("1234")};
  }
  StorePhone phone;
};

TEST_F(SavedPasswordTest, EveryStoredFormAgainstTheStoreAndTheLockScreen) {
  std::vector<BYTE> hash = HashOf("1234");
  std::vector<BYTE> cut(hash.begin(), hash.end() - 5);
  std::vector<BYTE> other = HashOf("9876");
  // Made elsewhere in the same string form: other limits (up to the moderate ones), Argon2i.
  char text[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str_alg(text, "1234", 4, crypto_pwhash_OPSLIMIT_INTERACTIVE + 1,
                                  crypto_pwhash_MEMLIMIT_INTERACTIVE / 2, crypto_pwhash_ALG_ARGON2ID13),
            0);
  std::vector<BYTE> otherLimits = Bytes(text);
  ASSERT_EQ(crypto_pwhash_str_alg(text, "1234", 4, crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE,
                                  crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13),
            0);
  std::vector<BYTE> argon2i = Bytes(text);
  // A text that claims more memory than the moderate limit: it would stall the unlock.
  std::string huge(hash.begin(), hash.end());
  huge.replace(huge.find("$m=") + 1, huge.find(",p=") - huge.find("$m=") - 1, "m=4194304,t=3");
  const PinCase cases[] = {
      {"absent", {}, false, Written::Nothing, false},
      {"legacy digits", Bytes("1234"), true, Written::HashOf1234, true},
      {"a letter", Bytes("12a4"), false, Written::Nothing, false},
      {"three bytes", Bytes("123"), false, Written::Nothing, false},
      {"protected form", hash, true, Written::Unchanged, true},
      {"damaged protected form", cut, false, Written::Nothing, false},
      {"protected form of other digits", other, true, Written::Unchanged, false},
      {"protected form with other limits", otherLimits, true, Written::Unchanged, true},
      {"protected form of Argon2i", argon2i, true, Written::Unchanged, true},
      {"protected form past the moderate limits", Bytes(huge), false, Written::Nothing, false},
  };
  for (const PinCase& c : cases) {
    SCOPED_TRACE(c.what);
    phone.EmptyKey();
    phone.Set("PasswordLock", "binary", "01");
    if (!c.stored.empty()) phone.Set("SavedPassword", "binary", Hex(c.stored));
    EXPECT_EQ(LockScreenView(), std::make_pair(c.lockOn, c.opensWith1234)) << "lock screen before the save";

    LoadAllSettings();
    EXPECT_EQ(ConfigValues.PasswordLock, c.lockOn ? 1 : 0);
    if (!c.lockOn) {
      EXPECT_EQ(ConfigValues.SavedPasswordSize, 0u);
    }

    SaveAllSettings();
    EXPECT_EQ(phone.Get("PasswordLock"), c.lockOn ? "binary 01" : "binary 00");
    std::vector<BYTE> saved = StoredPin();
    switch (c.written) {
      case Written::Nothing:
        EXPECT_EQ(phone.Get("SavedPassword"), "absent");
        break;
      case Written::HashOf1234:
        EXPECT_EQ(StoredPinFormOf(saved.data(), saved.size()), StoredPinForm::Hash);
        EXPECT_TRUE(VerifyPin(saved.data(), saved.size(), "1234"));
        break;
      case Written::Unchanged:
        EXPECT_EQ(saved, c.stored);
        break;
    }
    EXPECT_EQ(std::string(saved.begin(), saved.end()).find("1234"), std::string::npos) << "digits in the clear";
    EXPECT_EQ(LockScreenView(), std::make_pair(c.lockOn, c.opensWith1234)) << "lock screen after the save";
  }
}

TEST_F(SavedPasswordTest, ANewCodeIsSavedInItsProtectedFormOnly) {
  LoadAllSettings();
  ConfigValues.PasswordLock = 1;
  std::memcpy(ConfigValues.SavedPassword, "5678", 4);  // as the password pad sets it
  ConfigValues.SavedPasswordSize = 4;
  SaveAllSettings();
  std::vector<BYTE> saved = StoredPin();
  EXPECT_EQ(StoredPinFormOf(saved.data(), saved.size()), StoredPinForm::Hash);
  EXPECT_TRUE(VerifyPin(saved.data(), saved.size(), "5678"));
  EXPECT_FALSE(VerifyPin(saved.data(), saved.size(), "1234"));
  // The store now holds what the key holds.
  EXPECT_EQ(std::vector<BYTE>(ConfigValues.SavedPassword, ConfigValues.SavedPassword + ConfigValues.SavedPasswordSize),
            saved);
}

TEST_F(SavedPasswordTest, TheLockSwitchedOnWithoutACodeIsSavedOff) {
  LoadAllSettings();
  ConfigValues.PasswordLock = 1;  // no PIN of either form in memory
  SaveAllSettings();
  EXPECT_EQ(phone.Get("PasswordLock"), "binary 00");
  EXPECT_EQ(phone.Get("SavedPassword"), "absent");
}

TEST_F(SavedPasswordTest, SaveWithTheLockOffRemovesAnOlderPinAndDefaultKeepsIt) {
  phone.Set("PasswordLock", "binary", "00");
  phone.Set("SavedPassword", "binary", Hex(Bytes("1234")));
  LoadAllSettings();
  EXPECT_EQ(ConfigValues.SavedPasswordSize, 0u);  // read only while the lock is on
  SaveAllSettings();
  EXPECT_EQ(phone.Get("SavedPassword"), "absent");

  std::vector<BYTE> hash = HashOf("1234");
  phone.Set("PasswordLock", "binary", "01");
  phone.Set("SavedPassword", "binary", Hex(hash));
  phone.Set("PasswordTime", "dword", "1000");
  phone.Set("Wallpaper", "sz0", "\\My Documents\\a.jpg");
  phone.Set("LockSound", "sz0", "\\Windows\\lock.wav");
  phone.Set("UnlockSound", "sz0", "\\Windows\\unlock.wav");
  phone.Set("UnlockRunEXE", "sz0", "\\Windows\\run.exe");
  LoadAllSettings();
  ResetAllSettings();
  EXPECT_EQ(ConfigValues.PasswordLock, 1);
  EXPECT_EQ(std::vector<BYTE>(ConfigValues.SavedPassword, ConfigValues.SavedPassword + ConfigValues.SavedPasswordSize),
            hash);
  EXPECT_EQ(ConfigValues.PasswordTime, 900u);  // kept, rounded down to a step
  EXPECT_EQ(platform::Utf16ToUtf8(ConfigValues.Wallpaper), "\\My Documents\\a.jpg");
  // The sounds and the unlock program are emptied in the key at once; nothing else is written.
  for (const char* emptied : {"LockSound", "UnlockSound", "UnlockRunEXE"})
    EXPECT_EQ(phone.Get(emptied), "sz0") << emptied;
  EXPECT_EQ(ConfigValues.LockSound[0], 0);
  EXPECT_EQ(phone.Get("PasswordTime"), "dword 0x000003E8 1000");
  EXPECT_EQ(phone.Get("Wallpaper"), "sz0 \\My Documents\\a.jpg");
  EXPECT_EQ(StoredPin(), hash);
}

}  // namespace
