// The watcher's configuration reader: what it keeps and what it writes back for values that
// are missing, of the wrong size or right, the first run on an empty key, the rules applied
// in memory, the exceptions list, the slide-to-view slots and the phone's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "library/debug_on.h"
#include "library/vibrate.h"
#include "platform/text/utf.h"
#include "tests/support/text_count.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/delay_sums.h"
#include "watcher/exception_list.h"
#include "watcher/phone_texts.h"
#include "watcher/watcher_settings.h"
#include "watcher/watcher_state.h"

namespace {

using watcher_tests::WatcherPhone;

// The Exceptions and QxVEXE keys below lie under this key, so a listing of it after a full read
// has two lines more than it has values.
constexpr const char* kConfig = "HKCU\\Software\\Dovra\\Kelo";
constexpr const char* kExceptions = "HKCU\\Software\\Dovra\\Kelo\\Exceptions";
constexpr const char* kQxV = "HKCU\\Software\\Dovra\\Kelo\\QxVEXE";
constexpr const char* kPhoneTexts = "HKCU\\ControlPanel\\Notifications\\Phone";
// Whether this file exists decides if the two HP options can stay on, so the tests create or
// remove it before they read the settings.
constexpr const char* kFenu = "\\Program Files\\Kelo\\fenu.exe";

// What `reg get` shows for a value, or "absent".
std::string Stored(const WatcherPhone& phone, const char* key, const std::string& name) {
  // Ctl returns a result with an ok flag instead of insisting on success. Any failed command
  // therefore reads as "absent", not just a missing value.
  auto r = phone.Ctl({"reg", "get", key, name});
  return r.ok ? r.text : "absent";
}

// A phone the system ran on before (the key exists), with the music player installed.
class SettingsPhone : public ::testing::Test {
 protected:
  // The marker value makes the key exist, so a read takes the repair path and not the first run,
  // which shows notices and writes five more values. Tests that count the values have to add this
  // marker.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    phone.MakeFile(kFenu);
    phone.CtlOk({"reg", "set", kConfig, "Seen", "binary", "01"});
  }
  // ReadWatcherSettings copies DebugOn into this global, which outlives the fixture. Without the
  // reset, a test that switches it on would leave it on for the next one.
  void TearDown() override { ProgramDebugOn = 0; }
  // Binary data is given as hex digits, two to a byte, and dword data as a decimal number: binary
  // "96" is the single byte 150, while dword "20" is stored as 0x00000014.
  void Set(const std::string& name, const std::string& type, const std::string& data) {
    phone.CtlOk({"reg", "set", kConfig, name, type, data});
  }
  std::string Get(const std::string& name) { return Stored(phone, kConfig, name); }
  WatcherPhone phone;
};

// One value before and after a read. Memory and registry are checked separately because they may
// differ: a WakeUpDelayMS of 30000 is used as 4000 while the registry keeps 30000.
struct ValueCase {
  const char* name;
  const char* type;  // nullptr: the value is absent
  std::string data;
  // 0xFFFFFFFF marks a value without a copy in memory to compare; for such a row just the registry
  // is checked.
  DWORD kept;        // the value the watcher uses
  std::string after; // what the registry holds after the read
};

// Finds the copy in memory by the value's name. A row that expects a kept value needs its name
// here, or it is compared with the 0xFFFFFFFF at the end and fails.
DWORD Kept(const std::string& name) {
  if (name == "AutoStart") return Watcher.AutoStart;
  if (name == "ACBlankStart") return Watcher.ACBlankStart;
  if (name == "PasswordLock") return Watcher.PasswordLock;
  if (name == "DebugOn") return Watcher.DebugOn;
  if (name == "DialedID") return Watcher.DialedID;
  if (name == "KoreanSMSpatch") return Watcher.KoreanSMSpatch;
  if (name == "BlankOnTalkDelayMS") return Watcher.BlankOnTalkDelayMS;
  if (name == "WakeUpDelayMS") return Watcher.WakeUpDelayMS;
  if (name == "DelayBootUpMS") return Watcher.DelayBootUpMS;
  if (name == "DelayUnknownCallerMS") return Watcher.DelayUnknownCallerMS;
  if (name == "CallerIDKeyDelay") return Watcher.CallerIDKeyDelay;
  if (name == "VibrationLED") return VibrationLED;
  return 0xFFFFFFFF;  // not kept
}

TEST(WatcherSettingValues, MissingOrWrongSizedValuesGetTheirDefaultsOthersStayAsStored) {
  // Rows with the same name run in the order they stand here, one per round, and each starts from
  // what the row before left in the registry.
  const ValueCase cases[] = {
      // switches: exactly one byte
      {"AutoStart", nullptr, "", 1, "binary 01"},
      {"AutoStart", "binary", "00", 0, "binary 00"},
      {"AutoStart", "dword", "0", 1, "binary 01"},         // four bytes are no switch
      {"AutoStart", "binary", "0000", 1, "binary 01"},     // neither are two
      {"AutoStart", "binary", "", 1, "binary 01"},         // nor none
      {"ACBlankStart", nullptr, "", 0, "binary 00"},
      {"PasswordLock", "binary", "01", 1, "binary 01"},
      {"PasswordLock", "binary", "01000000", 0, "binary 00"},
      // values the watcher reads but never writes
      {"DebugOn", nullptr, "", 0, "absent"},
      {"DebugOn", "binary", "01", 1, "binary 01"},
      {"DebugOn", "dword", "1", 1, "dword 0x00000001 1"},  // one byte or four
      {"DebugOn", "binary", "0100", 0, "binary 01 00"},    // another size is off, and stays
      {"DialedID", nullptr, "", 0, "absent"},
      {"KoreanSMSpatch", nullptr, "", 0, "absent"},
      {"CallerIDKeyDelay", nullptr, "", 70, "absent"},
      {"CallerIDKeyDelay", "dword", "20", 70, "dword 0x00000014 20"},  // used as 70, kept as stored
      {"CallerIDKeyDelay", "dword", "150", 150, "dword 0x00000096 150"},
      {"CallerIDKeyDelay", "dword", "100000", 4000, "dword 0x000186A0 100000"},  // waited on the window thread
      // delays: exactly four bytes, whatever their type
      {"BlankOnTalkDelayMS", nullptr, "", 300, "dword 0x0000012C 300"},
      {"BlankOnTalkDelayMS", "binary", "F401", 300, "dword 0x0000012C 300"},  // a short value is missing
      {"BlankOnTalkDelayMS", "binary", "E8030000", 1000, "binary E8 03 00 00"},
      {"BlankOnTalkDelayMS", "dword", "4001", 4000, "dword 0x00000FA1 4001"},
      {"WakeUpDelayMS", nullptr, "", 500, "dword 0x000001F4 500"},
      {"WakeUpDelayMS", "dword", "4000", 4000, "dword 0x00000FA0 4000"},
      {"WakeUpDelayMS", "dword", "30000", 4000, "dword 0x00007530 30000"},
      {"WakeUpDelayMS", "dword", "4294967295", 4000, "dword 0xFFFFFFFF 4294967295"},
      {"DelayBootUpMS", nullptr, "", 5000, "dword 0x00001388 5000"},
      {"DelayBootUpMS", "dword", "250", 250, "dword 0x000000FA 250"},
      {"DelayBootUpMS", "binary", "05", 5000, "dword 0x00001388 5000"},
      {"DelayBootUpMS", "dword", "100000", 60000, "dword 0x000186A0 100000"},
      {"DelayUnknownCallerMS", "dword", "1000", 4000, "dword 0x000003E8 1000"},
      {"DelayUnknownCallerMS", "dword", "6000", 6000, "dword 0x00001770 6000"},
      // values the watcher does not keep: only repaired
      {"CurtainAlpha", nullptr, "", 0xFFFFFFFF, "binary 0F"},
      {"CurtainAlpha", "dword", "15", 0xFFFFFFFF, "binary 0F"},
      {"CurtainAlpha", "binary", "20", 0xFFFFFFFF, "binary 20"},
      {"CanonicalPrefix", "binary", "01", 0xFFFFFFFF, "dword 0x00000001 1"},
      {"PasswordTime", nullptr, "", 0xFFFFFFFF, "dword 0x00000000 0"},
      {"BatteryOnTop", nullptr, "", 0xFFFFFFFF, "binary 01"},  // 1 when found missing later
      {"DisplayMode", nullptr, "", 0xFFFFFFFF, "binary 02"},
      // the LED found at start
      {"VibrationLED", nullptr, "", 1, "binary 01"},
      {"VibrationLED", "binary", "00", 0, "binary 00"},
      // texts: only their presence counts, never their length or type
      {"TimeFormat", nullptr, "", 0xFFFFFFFF, "sz H':'mm"},
      {"TimeFormat", "sz", std::string(200, 'H'), 0xFFFFFFFF, "sz " + std::string(200, 'H')},
      {"DateFormat", nullptr, "", 0xFFFFFFFF, "sz dddd', 'd MMMM"},
      {"AppointmentTimeFormat", nullptr, "", 0xFFFFFFFF, "sz h':'mmt"},
      {"AppointmentDateFormat", nullptr, "", 0xFFFFFFFF, "sz"},
      {"ClockPath", nullptr, "", 0xFFFFFFFF, "sz clock\\"},
      {"ClockPath", "sz", std::string(48, 'c') + "\\", 0xFFFFFFFF, "sz " + std::string(48, 'c') + "\\"},
      {"Clock2Path", "sz", std::string(60, 'd') + "\\", 0xFFFFFFFF, "sz " + std::string(60, 'd') + "\\"},
      {"Wallpaper", nullptr, "", 0xFFFFFFFF, "sz"},
      {"UnlockRunEXE", "sz", "\\" + std::string(300, 'p'), 0xFFFFFFFF, "sz \\" + std::string(300, 'p')},
      {"LockSound", "dword", "7", 0xFFFFFFFF, "dword 0x00000007 7"},
      {"IncomingText", nullptr, "", 0xFFFFFFFF, "absent"},
  };
  // The cases go in rounds on one phone, each value at most once a round.
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.MakeFile(kFenu);
  std::vector<bool> done(std::size(cases), false);
  // A round takes the first open row of each name. AutoStart has the most rows, five, so there are
  // five rounds. Each round finishes at least one row, so the loop ends. The state is built anew
  // each time because a read falls back on what memory holds: after the row that stores 00, the
  // wrong-sized dword would otherwise be repaired to 0 and not to the default 1.
  for (size_t round = 0; std::find(done.begin(), done.end(), false) != done.end(); ++round) {
    // Later rounds start from the key that the round before repaired.
    ConstructWatcherState(&Watcher);
    // Needed before the first read, since a first run has other defaults: BatteryOnTop becomes 00
    // there, but 01 when it is repaired. Nothing deletes the marker, so the later rounds still
    // have it.
    if (round == 0) phone.CtlOk({"reg", "set", kConfig, "Seen", "binary", "01"});
    std::vector<size_t> now;
    std::vector<std::string> names;
    for (size_t i = 0; i < std::size(cases); ++i) {
      // A name already taken this round waits for the next one, because a second row would
      // overwrite the first before the read sees it.
      if (done[i] || std::find(names.begin(), names.end(), cases[i].name) != names.end()) continue;
      names.push_back(cases[i].name);
      now.push_back(i);
      done[i] = true;
      // The delete goes through Ctl, whose result is ignored, because in the first round the value
      // may not be there to delete.
      if (cases[i].type) phone.CtlOk({"reg", "set", kConfig, cases[i].name, cases[i].type, cases[i].data});
      else phone.Ctl({"reg", "delete", kConfig, cases[i].name});
    }
    // The read uses this number as the default for a missing VibrationLED and replaces it with a
    // stored value. It is a global outside the watcher's state, so ConstructWatcherState(&Watcher)
    // is not relied on to restore it after the row that stores 00.
    VibrationLED = 1;  // what FindVibrationLed gives on this phone's two LEDs
    ReadWatcherSettings();
    // Just the rows set up in this round are checked; the other values still hold the results of
    // earlier rounds.
    for (size_t i : now) {
      const ValueCase& c = cases[i];
      // The data is cut to 20 characters to keep the failure message readable for the rows with
      // 200 or 300 letters.
      std::string what = std::string(c.name) + " " + (c.type ? c.type : "absent") + " " + c.data.substr(0, 20);
      if (c.kept != 0xFFFFFFFF) {
        EXPECT_EQ(Kept(c.name), c.kept) << what;
      }
      EXPECT_EQ(Stored(phone, kConfig, c.name), c.after) << what;
    }
    // The read must pass DebugOn on to the global flag in both directions: the rounds go from off
    // to on and, with the two-byte value, back to off.
    EXPECT_EQ(ProgramDebugOn, Watcher.DebugOn.load()) << round;
  }
  // Both globals outlive this test, so they go back to their idle values for the tests that
  // follow.
  VibrationLED = kNoVibrationLed;
  ProgramDebugOn = 0;
}

// Storing the two values creates the key, so this is no first run and needs no marker. Both differ
// from the defaults 1 and 500, so finding them in memory proves that the stored values were read.
TEST(WatcherSettingValues, NamesCompareWithoutCase) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kConfig, "Autostart", "binary", "00"});
  phone.CtlOk({"reg", "set", kConfig, "WakeupDelayMS", "dword", "900"});
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.AutoStart.load(), 0);
  EXPECT_EQ(Watcher.WakeUpDelayMS.load(), 900u);
  // The settings program's spelling stays; no second value was added.
  std::string list = phone.CtlOk({"reg", "list", kConfig});
  // The listing shows names as they are stored and the count respects case, so a second value
  // added under the watcher's own spelling would show up here.
  EXPECT_EQ(testing_support::Count(list, "\"Autostart\""), 1) << list;
  EXPECT_EQ(testing_support::Count(list, "\"AutoStart\""), 0) << list;
}

// ShowTask is itself one of the 87 values, so storing it first does not change the count. The
// listing has one line per entry and no line break at its end, hence the newlines plus one: 2 + 87
// + 1 = 90.
TEST_F(SettingsPhone, EveryAbsentValueIsFilledAndPresentOnesStay) {
  Set("ShowTask", "binary", "00");
  ReadWatcherSettings();
  std::string list = phone.CtlOk({"reg", "list", kConfig});
  // 87 values of the reading table have a default, plus the marker of this phone; the five
  // first-run-only values are not repaired.
  EXPECT_EQ(testing_support::Count(list, "\n") + 1, 2 + 87 + 1) << list;  // two sub-keys
  EXPECT_EQ(Get("ShowTask"), "binary 00");
  EXPECT_EQ(Watcher.ShowTask.load(), 0);
  // These two belong to the values that just a first run writes, so a repair leaves them absent.
  EXPECT_EQ(Get("OffLCD"), "absent");
  EXPECT_EQ(Get("DigitalBattery"), "absent");
}

// Each group pairs a switch with what depends on it: VolumeControl off forces NoKeyBoardHook on,
// CallerID off clears DialedID, LockNotification off clears the three previews, and HPstartFenu
// off clears HPcloseFenu. The two appointment numbers are limited on their own: 9 becomes 6, and
// 150 becomes 100.
TEST_F(SettingsPhone, RulesChangeOnlyWhatTheWatcherUses) {
  Set("VolumeControl", "binary", "00");
  Set("NoKeyBoardHook", "binary", "00");
  Set("CallerID", "binary", "00");
  Set("DialedID", "binary", "01");
  Set("ShowAppointment", "binary", "09");
  Set("AppointmentDays", "binary", "96");  // 150
  Set("LockNotification", "binary", "00");
  Set("ShowSMSPreview", "binary", "01");
  Set("ShowEmailPreview", "binary", "01");
  Set("ShowMMSPreview", "binary", "01");
  Set("HPstartFenu", "binary", "00");
  Set("HPcloseFenu", "binary", "01");
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.NoKeyBoardHook.load(), 1);
  EXPECT_EQ(Watcher.DialedID.load(), 0);
  EXPECT_EQ(Watcher.ShowAppointment.load(), 6);
  EXPECT_EQ(Watcher.AppointmentDays.load(), 100);
  EXPECT_EQ(Watcher.ShowSMSPreview.load(), 0);
  EXPECT_EQ(Watcher.ShowEmailPreview.load(), 0);
  EXPECT_EQ(Watcher.ShowMMSPreview.load(), 0);
  EXPECT_EQ(Watcher.HPcloseFenu.load(), 0);
  // The registry keeps what the settings program wrote.
  EXPECT_EQ(Get("NoKeyBoardHook"), "binary 00");
  EXPECT_EQ(Get("DialedID"), "binary 01");
  EXPECT_EQ(Get("AppointmentDays"), "binary 96");
  EXPECT_EQ(Get("ShowSMSPreview"), "binary 01");
  EXPECT_EQ(Get("HPcloseFenu"), "binary 01");
}

// The counterpart of the test above: with the governing switches on, the same dependent values
// come through unchanged. An AppointmentDays of 100 sits exactly on the limit and stays.
TEST_F(SettingsPhone, RulesLeaveSettingsAloneWhenTheirConditionsAreNotMet) {
  Set("VolumeControl", "binary", "01");
  Set("NoKeyBoardHook", "binary", "00");
  Set("CallerID", "binary", "01");
  Set("DialedID", "binary", "01");
  Set("LockNotification", "binary", "01");
  Set("ShowSMSPreview", "binary", "01");
  Set("HPcloseFenu", "binary", "01");
  Set("AppointmentDays", "binary", "64");  // 100
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.NoKeyBoardHook.load(), 0);
  EXPECT_EQ(Watcher.DialedID.load(), 1);
  EXPECT_EQ(Watcher.ShowSMSPreview.load(), 1);
  // HPstartFenu was not stored, so this is its default, on; that is why HPcloseFenu may stay on
  // too.
  EXPECT_EQ(Watcher.HPstartFenu.load(), 1);
  EXPECT_EQ(Watcher.HPcloseFenu.load(), 1);
  EXPECT_EQ(Watcher.AppointmentDays.load(), 100);
}

// The timer goes to 0 when both values end in a known picture extension, in upper or lower case.
// The rows show jpg, gif, png and bmp as known; .jpeg is not, so it is treated like a folder and
// the 5 stays.
TEST(WatcherSettingRules, TwoSinglePicturesSwitchTheWallpaperTimerOff) {
  struct Case {
    const char* wallpaper;  // nullptr: absent
    const char* wallpaperL;
    int changeTime;
  };
  const Case cases[] = {
      {"\\My Documents\\a.JPG", "\\My Documents\\b.gif", 0},
      {"\\My Documents\\a.png", "\\My Documents\\b.BMP", 0},
      {"\\My Documents\\a.jpg", "\\My Documents\\Pictures", 5},  // a folder in one keeps it
      {"\\My Documents\\Pictures", "\\My Documents\\b.gif", 5},
      {"\\My Documents\\a.jpeg", "\\My Documents\\b.gif", 5},
      {"\\My Documents\\a.jpg", nullptr, 5},  // a missing value names no picture
  };
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kConfig, "WallpaperChangeTime", "binary", "05"});
  for (const auto& c : cases) {
    // A fresh state keeps texts of the row before from standing in for a missing value.
    ConstructWatcherState(&Watcher);
    if (c.wallpaper) phone.CtlOk({"reg", "set", kConfig, "Wallpaper", "sz", c.wallpaper});
    // The last row needs the delete: the b.gif left by the row before would count as a second
    // picture and switch the timer off.
    if (c.wallpaperL) phone.CtlOk({"reg", "set", kConfig, "WallpaperL", "sz", c.wallpaperL});
    else phone.Ctl({"reg", "delete", kConfig, "WallpaperL"});
    ReadWatcherSettings();
    EXPECT_EQ(Watcher.WallpaperChangeTime.load(), c.changeTime) << (c.wallpaper ? c.wallpaper : "-") << " "
                                                               << (c.wallpaperL ? c.wallpaperL : "-");
    // The 0 exists in memory alone. The stored 5 is also what the next row starts from.
    EXPECT_EQ(Stored(phone, kConfig, "WallpaperChangeTime"), "binary 05");
  }
}

// HPstartFenu is stored as on here, so it is the missing program file that clears both options,
// not the rule that ties HPcloseFenu to HPstartFenu.
TEST_F(SettingsPhone, WithoutTheMusicPlayerItsOptionsAreOff) {
  phone.RemoveFile(kFenu);
  Set("HPstartFenu", "binary", "01");
  Set("HPcloseFenu", "binary", "01");
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.HPstartFenu.load(), 0);
  EXPECT_EQ(Watcher.HPcloseFenu.load(), 0);
  EXPECT_EQ(Get("HPstartFenu"), "binary 01");
}

// The state is deliberately not rebuilt between the two reads. Memory holds 0 while the default is
// 1, so the 00 written back shows that the kept value wins over the default.
TEST_F(SettingsPhone, ReadingAgainWritesBackWhatIsKeptForAValueThatWentMissing) {
  Set("AutoStart", "binary", "00");
  ReadWatcherSettings();
  ASSERT_EQ(Watcher.AutoStart.load(), 0);
  phone.CtlOk({"reg", "delete", kConfig, "AutoStart"});
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.AutoStart.load(), 0);
  EXPECT_EQ(Get("AutoStart"), "binary 00");
}

// WM_RefreshSetting reads the key again: a changed delay takes effect in memory, with its
// limit, and the lock decisions' sums follow it.
TEST_F(SettingsPhone, ReadingAgainTakesAChangedWakeUpDelayAndItsSums) {
  Set("WakeUpDelayMS", "dword", "500");
  ReadWatcherSettings();
  ASSERT_EQ(Watcher.WakeUpDelayMS.load(), 500u);
  // The sums are the wake-up delay plus 3000 and plus 1000: 500 gives 3500 and 1500, and 1200
  // gives 4200 and 2200 below.
  EXPECT_EQ(UnlockQuietMs(), 3500u);
  EXPECT_EQ(DelayedUnlockMs(), 1500u);
  Set("WakeupDelayMS", "dword", "1200");  // the settings program's spelling
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.WakeUpDelayMS.load(), 1200u);
  EXPECT_EQ(UnlockQuietMs(), 4200u);
  EXPECT_EQ(DelayedUnlockMs(), 2200u);
  Set("WakeUpDelayMS", "dword", "4294967295");
  ReadWatcherSettings();
  // The limit applies before the value is kept, so the sums are built on 4000 and cannot overflow
  // from the stored 0xFFFFFFFF.
  EXPECT_EQ(Watcher.WakeUpDelayMS.load(), kMaxWakeUpDelayMs);
  EXPECT_EQ(Get("WakeUpDelayMS"), "dword 0xFFFFFFFF 4294967295");
}

// The first argument is the later tick and the second the earlier one. Their difference is taken
// modulo 2^32, so 5 - 0xFFFFFFF0 gives 21. The span itself is excluded: a difference of 3499 is
// within 3500, one of 3500 is not.
TEST(WatcherDelaySums, TickSpansHoldAcrossTheTickCountsWrap) {
  EXPECT_TRUE(TicksWithin(5, 0xFFFFFFF0u, 3500));  // 21 ms across the wrap
  EXPECT_FALSE(TicksWithin(5000, 1000, 3500));
  EXPECT_TRUE(TicksWithin(4499, 1000, 3500));
  EXPECT_FALSE(TicksWithin(4500, 1000, 3500));
  // A span beyond 32 bits holds every difference; a wait never becomes INFINITE.
  EXPECT_TRUE(TicksWithin(0xFFFFFFFFu, 0, 0x100000000ull + 3000));
  // INFINITE is the largest 32-bit number and makes a Windows wait endless, so a longer span is
  // cut to one below it.
  EXPECT_EQ(WaitMs(0x100000000ull + 3000), INFINITE - 1);
  EXPECT_EQ(WaitMs(4000), 4000u);
}

TEST_F(SettingsPhone, ThePlatformsVersionAndDisplayPowerAreTaken) {
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.OsMajor.load(), 5);
  // Nothing is stored for IdleStart, so this is its default, which a system of major version 5
  // leaves on.
  EXPECT_EQ(Watcher.IdleStart.load(), 1);
  EXPECT_EQ(Watcher.DisplayPowerSupported.load(), 1);
}

// The second constructor argument sets up the simulated phone. Both idle starts are stored as on,
// so the zeros in memory come from the system version and not from a default.
TEST(WatcherSettingPlatform, AnOlderSystemHasNoIdleStartsAndADriverWithoutPowerEscapeSaysSo) {
  WatcherPhone phone(watcher_tests::kWatcherImage, "os-major = 4\ndisplay-power-escape = no\n");
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kConfig, "IdleStart", "binary", "01"});
  phone.CtlOk({"reg", "set", kConfig, "ACIdleStart", "binary", "01"});
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.OsMajor.load(), 4);
  EXPECT_EQ(Watcher.IdleStart.load(), 0);
  EXPECT_EQ(Watcher.ACIdleStart.load(), 0);
  EXPECT_EQ(Watcher.DisplayPowerSupported.load(), 0);
  EXPECT_EQ(Stored(phone, kConfig, "IdleStart"), "binary 01");
}

TEST(WatcherFirstRun, AnEmptyKeyGetsTheNoticeAndTheCompleteSetOfDefaults) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // Everything below depends on the key being absent, so the test stops here if the listing
  // succeeds.
  ASSERT_FALSE(phone.Ctl({"reg", "list", kConfig}).ok);  // a phone the system never ran on
  VibrationLED = 1;
  ReadWatcherSettings();
  std::string boxes = phone.CtlOk({"messageboxes"});
  EXPECT_EQ(testing_support::Count(boxes, "caption=\"Kelo 1.0\""), 2) << boxes;
  std::string list = phone.CtlOk({"reg", "list", kConfig});
  // The 92 values are the 87 that a repair fills plus the five for the first run. This phone has
  // no marker, so the listing has 94 lines.
  EXPECT_EQ(testing_support::Count(list, "\n") + 1, 92 + 2) << list;  // 92 values, two sub-keys
  // A sample of the defaults, chosen where a first run differs from a repair (BatteryOnTop,
  // OffLCD, DigitalBattery) and where the watcher reads a value but does not write it (the rows
  // with "absent").
  const std::pair<const char*, const char*> expected[] = {
      {"AutoStart", "binary 01"},       {"BatteryOnTop", "binary 00"},   {"OffLCD", "binary 11"},
      {"ACOffLCD", "binary 00"},        {"DigitalBattery", "binary 00"}, {"VibrationLED", "binary 01"},
      {"AppointmentDays", "binary 07"}, {"CurtainAlpha", "binary 0F"},   {"DisplayMode", "binary 02"},
      {"NoKeyBoardHook", "binary 01"},  {"WakeUpDelayMS", "dword 0x000001F4 500"},
      {"DelayBootUpMS", "dword 0x00001388 5000"}, {"ClockPath", "sz clock\\"}, {"Clock2Path", "sz"},
      {"TimeFormat", "sz H':'mm"},      {"DebugOn", "absent"},           {"IncomingText", "absent"},
      {"CallerIDKeyDelay", "absent"},   {"KoreanSMSpatch", "absent"},    {"DialedID", "absent"},
  };
  for (const auto& [name, form] : expected) EXPECT_EQ(Stored(phone, kConfig, name), form) << name;
  EXPECT_EQ(Watcher.DebugOn.load(), 0);
  EXPECT_EQ(Watcher.AutoStart.load(), 1);
  // The incoming-call window is recognised from the first run on, by the phone's own text.
  EXPECT_EQ(std::u16string(Watcher.IncomingText), u"Phone - Incoming");
  // The same read also fills the exceptions key, without a separate call to ReadExceptionList.
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE00"), "sz iexplore.exe");
  VibrationLED = kNoVibrationLed;

  // The next run reads what the first wrote and shows no notice again.
  phone.CtlOk({"reg", "set", kConfig, "AutoStart", "binary", "00"});
  ReadWatcherSettings();
  EXPECT_EQ(Watcher.AutoStart.load(), 0);
  // The command lists the boxes shown so far, so an unchanged count of two means that the second
  // read added none.
  EXPECT_EQ(testing_support::Count(phone.CtlOk({"messageboxes"}), "caption=\"Kelo 1.0\""), 2);
  // The second listing must equal the first except for the one value changed above. The expected
  // text is made from the first listing by replacing the 21 characters of the AutoStart entry; if
  // that entry is not found, the text stays as it was and the comparison fails.
  EXPECT_EQ(phone.CtlOk({"reg", "list", kConfig}), [&] {
    std::string l = list;
    size_t at = l.find("\"AutoStart\" binary 01");
    return at == std::string::npos ? l : l.replace(at, 21, "\"AutoStart\" binary 00");
  }());
}

// Checks registry and memory apart: the 304-character name stays in the registry but gives an
// empty entry in memory, while the one with 64 characters is used whole. The slots run from 00 to
// 19, and an absent one is filled with its default, which may be empty, as for 12.
TEST(WatcherExceptions, AbsentEntriesGetTheirDefaultsAndLongNamesStay) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const std::string longName = std::string(60, 'x') + ".exe";  // past 50 characters
  const std::string tooLong = std::string(300, 'y') + ".exe";  // past any program name
  phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE00", "sz", longName});
  phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE01", "sz", tooLong});
  phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE13", "sz", "tomtom.exe"});
  phone.CtlOk({"reg", "set", kExceptions, "ExceptionEXE04", "sz", ""});
  ReadExceptionList();
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE00"), "sz " + longName);
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE01"), "sz " + tooLong);
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE03"), "sz SDDialer.exe");
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE04"), "sz");  // an emptied slot stays empty
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE05"), "sz wmplayer.exe");
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE12"), "sz");
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE13"), "sz tomtom.exe");
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE19"), "sz");
  EXPECT_EQ(Stored(phone, kExceptions, "ExceptionEXE20"), "absent");
  // The buffer is not initialised, so the empty results below also show that CopyExceptionEntry
  // writes a terminator for an unusable name, an empty slot and the index 20 past the end.
  auto entry = [](int i) {
    WCHAR name[MAX_PATH];
    CopyExceptionEntry(i, name);
    return platform::Utf16ToUtf8(name);
  };
  EXPECT_EQ(entry(0), longName);
  EXPECT_EQ(entry(1), "");  // matches no program
  EXPECT_EQ(entry(3), "SDDialer.exe");
  EXPECT_EQ(entry(4), "");
  EXPECT_EQ(entry(13), "tomtom.exe");
  EXPECT_EQ(entry(20), "");
}

TEST(WatcherQxVExe, AbsentSlotsAreWrittenEmptyAndLongOnesStay) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const std::string path = "\\Program Files\\" + std::string(200, 'q') + ".exe";
  phone.CtlOk({"reg", "set", kQxV, "3File", "sz", path});
  EnsureQxVExeValues();
  std::string list = phone.CtlOk({"reg", "list", kQxV});
  // Nine slots, 0 to 8, with a File and a Parameters value each make 18. The 3File stored
  // beforehand is one of them.
  EXPECT_EQ(testing_support::Count(list, "\n") + 1, 18) << list;
  EXPECT_EQ(Stored(phone, kQxV, "3File"), "sz " + path);
  EXPECT_EQ(Stored(phone, kQxV, "0File"), "sz");
  EXPECT_EQ(Stored(phone, kQxV, "8Parameters"), "sz");
  EXPECT_EQ(Stored(phone, kQxV, "9File"), "absent");
}

// In the first row the colon comes before the blank, so the word is "Phone" without the colon; in
// the second the blank ends it. A text with neither, or no text at all, must leave the previous
// word alone.
TEST(WatcherPhoneTexts, TheTitleWordEndsAtTheColonOrTheBlank) {
  struct Case {
    const char* text;  // nullptr: no notification text
    const char* word;
  };
  const Case cases[] = {
      {"Phone: Incoming call", "Phone"},
      {"Telefon - Eingehend", "Telefon"},
      {"Anruf", "before"},  // neither: the word stays
      {nullptr, "before"},
  };
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  for (const auto& c : cases) {
    if (c.text) phone.CtlOk({"reg", "set", kPhoneTexts, "Default", "sz", c.text});
    else phone.Ctl({"reg", "delete", kPhoneTexts, "Default"});
    // A known word is planted first, so that "left unchanged" can be told from "cleared". The
    // string's copy function adds no terminator, so the next line sets it.
    std::u16string before = u"before";
    before.copy(Watcher.PhoneTitleWord, before.size());
    Watcher.PhoneTitleWord[before.size()] = 0;
    ReadPhoneTitleWord();
    EXPECT_EQ(platform::Utf16ToUtf8(Watcher.PhoneTitleWord), c.word) << (c.text ? c.text : "-");
  }
}

// Steps through the order of preference from the bottom up: no text anywhere, then the phone's
// text, then the configured one, with the same state kept throughout.
TEST(WatcherPhoneTexts, IncomingTextFallsBackToThePhonesTextThenNothing) {
  WatcherPhone phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"reg", "set", kConfig, "Seen", "binary", "01"});
  phone.CtlOk({"reg", "delete", kPhoneTexts, "Default"});  // a phone without the text
  ReadWatcherSettings();
  // The fallback is the literal word "Nothing", not an empty string.
  EXPECT_EQ(platform::Utf16ToUtf8(Watcher.IncomingText), "Nothing");
  EXPECT_EQ(Stored(phone, kConfig, "IncomingText"), "absent");  // never written

  phone.CtlOk({"reg", "set", kPhoneTexts, "Default", "sz", "Phone: Incoming call"});
  phone.CtlOk({"reg", "set", kConfig, "IncomingText", "sz", ""});  // empty counts as missing
  // Memory still holds "Nothing" from the first read, yet the phone's text replaces it: unlike
  // AutoStart, this value does not fall back on what was kept. The text is taken whole, not cut at
  // the colon like the title word.
  ReadWatcherSettings();
  EXPECT_EQ(platform::Utf16ToUtf8(Watcher.IncomingText), "Phone: Incoming call");
  EXPECT_EQ(Stored(phone, kConfig, "IncomingText"), "sz");

  // The phone's text is still stored at this point, so the result shows that a configured text
  // that is not empty wins over it.
  phone.CtlOk({"reg", "set", kConfig, "IncomingText", "sz", "Eingehender Anruf"});
  ReadWatcherSettings();
  EXPECT_EQ(platform::Utf16ToUtf8(Watcher.IncomingText), "Eingehender Anruf");
}

}  // namespace
