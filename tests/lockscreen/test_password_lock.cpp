// The PIN lock as the lock screen reads it on demand: the stored forms of the PIN, the
// pad's pictures, the previous value kept for a missing switch, and logs that never carry
// the PIN or its stored form.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "library/log_file.h"
#include "library/pin_hash.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/wide_strings.h"
#include "tests/support/log_files.h"
#include "tests/support/stored_pins.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

const std::string kKey = "HKCU\\Software\\Dovra\\Kelo";

using stored_pins::Bytes;
using stored_pins::Hex;
using stored_pins::HashOf;

// Each test gets its own device, but LockState and LockSettings are globals that outlive a test,
// so SetUp must put back the fields these tests depend on.
class PasswordLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dev.ok()) << dev.error();
    const char16_t* folder = u"\\Program Files\\Kelo";
    // The + 1 copies the terminating NUL too, so a longer path left in the global cannot show
    // through behind this one.
    std::memcpy(LockState.InstallFolder, folder, (wcslen(folder) + 1) * sizeof(WCHAR));
    gfx = dev.HostPath("\\Program Files\\Kelo\\gfx");
    std::filesystem::create_directories(gfx);
    // Both pad pictures must exist or the lock stays off. The text "picture" is no real image, yet
    // the lock still turns on, so these tests need the files only to be present.
    for (const char* name : {"pwbox.png", "pwkey.png"}) std::ofstream(gfx + "/" + name) << "picture";
    dev.Ctl({"reg", "delete", kKey});
    // Cleared by hand because a missing switch keeps the previous value and ReadSettings leaves
    // the PIN lock alone; otherwise a 1 from an earlier test would carry over.
    LockSettings.PasswordLock = 0;
    ReadSettings();
  }
  void SetLock(const char* hex) { dev.CtlOk({"reg", "set", kKey, "PasswordLock", "binary", hex}); }
  // Deletes the old value first, so an empty vector leaves SavedPassword absent.
  void SetStored(const std::vector<BYTE>& stored) {
    dev.Ctl({"reg", "delete", kKey, "SavedPassword"});
    if (!stored.empty()) dev.CtlOk({"reg", "set", kKey, "SavedPassword", "binary", Hex(stored)});
  }
  TestDevice dev;
  std::string gfx;
};

// The two results are separate because a well-formed hash of other digits turns the lock on and
// still refuses 1234.
struct FormCase {
  const char* what;
  std::vector<BYTE> stored;  // empty: absent
  bool lockOn;
  bool opensWith1234;
};

TEST_F(PasswordLockTest, EveryStoredFormGivesItsLockState) {
  std::vector<BYTE> hash = HashOf("1234");
  // Keeps the start of the hash text and drops its end, so a check of the beginning alone would
  // wrongly accept it.
  std::vector<BYTE> damaged(hash.begin(), hash.begin() + 40);
  const FormCase cases[] = {
      {"absent", {}, false, false},
      {"four digits 1234", Bytes("1234"), true, true},
      {"a letter 12a4", Bytes("12a4"), false, false},
      {"three bytes", Bytes("123"), false, false},
      {"a hash of 1234", hash, true, true},
      {"a damaged hash text", damaged, false, false},
      {"a hash of other digits", HashOf("9876"), true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLock("01");
    SetStored(c.stored);
    ReadPasswordLock();
    // PasswordLock carries over between cases: "12a4" and the damaged hash each follow a case that
    // left it at 1, so their 0 must come from this read.
    EXPECT_EQ(LockSettings.PasswordLock, c.lockOn ? 1 : 0);
    EXPECT_EQ(StoredPinMatches("1234"), c.opensWith1234);
    // Differs from 1234 in the last digit only, which catches a comparison that stops early.
    EXPECT_FALSE(StoredPinMatches("1235"));
    // The registry keeps what it holds: the lock is off for this run only.
    EXPECT_EQ(dev.CtlOk({"reg", "get", kKey, "PasswordLock"}), "binary 01");
  }
}

TEST_F(PasswordLockTest, LockOffMeansNoPinWhateverIsStored) {
  SetStored(Bytes("1234"));
  // The empty string stands for a deleted switch, not for an empty value.
  for (const char* off : {"00", ""}) {
    if (off[0])
      SetLock(off);
    else
      dev.Ctl({"reg", "delete", kKey, "PasswordLock"});
    // With the switch deleted the previous value stays, so it has to start at 0 here.
    LockSettings.PasswordLock = 0;
    ReadPasswordLock();
    EXPECT_EQ(LockSettings.PasswordLock, 0);
    // Four bytes are still in the registry, but with the lock off none of them may count as a
    // loaded PIN.
    EXPECT_EQ(LockSettings.SavedPasswordSize, 0u);
    EXPECT_FALSE(StoredPinMatches("1234"));
  }
}

TEST_F(PasswordLockTest, AMissingSwitchKeepsThePreviousValue) {
  SetLock("01");
  SetStored(Bytes("4321"));
  ReadPasswordLock();
  ASSERT_EQ(LockSettings.PasswordLock, 1);
  dev.CtlOk({"reg", "delete", kKey, "PasswordLock"});
  ReadPasswordLock();
  EXPECT_EQ(LockSettings.PasswordLock, 1);
  EXPECT_TRUE(StoredPinMatches("4321"));
  // A switch of the wrong size is missing too.
  dev.CtlOk({"reg", "set", kKey, "PasswordLock", "dword", "0"});
  // The dword holds 0, so taking even its first byte would turn the lock off; a 1 shows that the
  // value was passed over.
  ReadPasswordLock();
  EXPECT_EQ(LockSettings.PasswordLock, 1);
  // ReadSettings does not touch the PIN lock.
  ReadSettings();
  EXPECT_EQ(LockSettings.PasswordLock, 1);
  EXPECT_TRUE(StoredPinMatches("4321"));
}

TEST_F(PasswordLockTest, AMissingPadPictureTurnsTheLockOffForTheRun) {
  SetStored(Bytes("1234"));
  for (const char* missing : {"pwbox.png", "pwkey.png"}) {
    SetLock("01");
    std::filesystem::remove(gfx + "/" + missing);
    ReadPasswordLock();
    EXPECT_EQ(LockSettings.PasswordLock, 0) << missing;
    EXPECT_FALSE(StoredPinMatches("1234")) << missing;
    // Putting the picture back leaves just one missing in the next pass, and the read after it
    // shows that the lock returns without the switch being set again.
    std::ofstream(gfx + "/" + missing) << "picture";
    ReadPasswordLock();
    EXPECT_EQ(LockSettings.PasswordLock, 1) << missing;
  }
}

TEST_F(PasswordLockTest, LogsNeverCarryThePinOrItsStoredForm) {
  dev.CtlOk({"reg", "set", kKey, "DebugOn", "binary", "01"});
  OpenLogFile(&ProgramLog, u"kelo.log", LOG_WITH_MEMORY);
  ReadSettings();
  std::vector<BYTE> hash = HashOf("8642");
  // Covers plain digits, a hash and a text that is rejected; the last one yields the "no saved
  // PIN" line.
  for (const auto& stored : {Bytes("8642"), hash, Bytes("86x2")}) {
    SetLock("01");
    SetStored(stored);
    ReadPasswordLock();
    StoredPinMatches("8642");
    // A wrong entry, because digits that were merely tried must stay out of the log too.
    StoredPinMatches("2468");
  }
  std::filesystem::remove(gfx + "/pwkey.png");
  // The stored value is still the rejected "86x2", so this read has two reasons to turn the lock
  // off, and the missing picture must be the one logged.
  ReadPasswordLock();
  CloseLogFile(&ProgramLog);
  std::vector<std::string> lines = testing_support::LogLineTexts(dev.HostPath("\\Program Files\\Kelo\\kelo.log"));
  const std::string hashText(hash.begin(), hash.end());
  bool sawNoPin = false, sawPicture = false;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find("8642"), std::string::npos) << line;
    EXPECT_EQ(line.find("2468"), std::string::npos) << line;
    EXPECT_EQ(line.find("86x2"), std::string::npos) << line;
    // Thirty characters are enough to catch a hash that was cut short in the log line.
    EXPECT_EQ(line.find(hashText.substr(0, 30)), std::string::npos) << line;
    EXPECT_EQ(line.find("argon2"), std::string::npos) << line;
    sawNoPin |= line == "PasswordLock off: no saved PIN";
    sawPicture |= line.find("PasswordLock off: ") == 0 && line.find("pwkey.png is missing") != std::string::npos;
  }
  // The log was written: the lines that say why the lock is off are there.
  EXPECT_TRUE(sawNoPin);
  EXPECT_TRUE(sawPicture);
}

}  // namespace
