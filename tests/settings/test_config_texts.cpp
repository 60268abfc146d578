// The store's texts and the rules that tie values together: a text counts when it fits
// its variable with a terminator (a clock folder also only in its one-folder form), the
// paths without a fallback, the first run without a key, and the values the load derives.
#include <gtest/gtest.h>

#include <string>

#include "library/scale_pixels.h"
#include "library/vibrate.h"
#include "platform/text/utf.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/save_settings.h"
#include "settings/store/store_state.h"
#include "tests/settings/store_phone.h"

namespace {

using settings_tests::StorePhone;

class ConfigTextsTest : public ::testing::Test {
 protected:
  // Every test starts from an existing key without values, so what a test does not set loads as
  // absent. The scale shift of 1 is one of the two conditions for GlowText, and a test that
  // changes it gets it back here for the next one.
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    SetPixelScaleShift(1);
    phone.EmptyKey();
  }
  StorePhone phone;
};

// Makes UTF-16 fields comparable with the std::string columns and readable in a failure message.
std::string Text(const WCHAR* text) { return platform::Utf16ToUtf8(text); }

struct TextCase {
  const char* name;
  // "sz" stores the characters alone, "sz0" adds a terminator. Both have to load alike.
  const char* type;  // nullptr: absent
  std::string stored;
  // The stored text if it is accepted, otherwise the fallback of that variable, which can be
  // empty.
  std::string loaded;
};

TEST_F(ConfigTextsTest, TextsCountWhenTheyFitTheirVariableAndTheirForm) {
  // Pairs on either side of a limit: 19, 49 and 259 characters leave room for the terminator in
  // fields of 20, 50 and 260, and one character more does not.
  const std::string chars19(19, 'H'), chars20(20, 'H'), chars49(49, 'd'), chars50(50, 'd');
  const std::string chars259(259, 'p'), chars260(260, 'p');
  // The two long clock folders count their backslash: 48 letters and "\" make 49 characters and
  // fit, 49 letters and "\" make 50 and fall back to "clock\".
  const TextCase cases[] = {
      {"TimeFormat", nullptr, "", "H':'mm"},
      {"TimeFormat", "sz", "hh':'mm", "hh':'mm"},
      {"TimeFormat", "sz0", "hh':'mm", "hh':'mm"},  // written with its terminator, as the platform's helper does
      {"TimeFormat", "sz", chars19, chars19},
      {"TimeFormat", "sz0", chars19, chars19},
      {"TimeFormat", "sz", chars20, "H':'mm"},  // no room for the terminator: too long
      {"TimeFormat", "sz", "", ""},
      {"Time2Format", nullptr, "", ""},
      {"Time2Format", "sz", chars20, ""},
      {"DateFormat", nullptr, "", "dddd', 'd MMMM"},
      {"DateFormat", "sz", chars49, chars49},
      {"DateFormat", "sz", chars50, "dddd', 'd MMMM"},
      {"AppointmentTimeFormat", nullptr, "", "h':'mmt"},
      {"AppointmentTimeFormat", "sz", "H':'mm", "H':'mm"},
      {"AppointmentDateFormat", "sz", "d'/'M", "d'/'M"},
      {"AppointmentDateFormat", "sz", chars50, ""},
      // Clock folders: one folder name and "\", or the fallback.
      {"ClockPath", nullptr, "", "clock\\"},
      {"ClockPath", "sz", "clockH\\", "clockH\\"},
      {"ClockPath", "sz", "clockH", "clock\\"},
      {"ClockPath", "sz", "..\\", "clock\\"},
      {"ClockPath", "sz", "a\\b\\", "clock\\"},
      {"ClockPath", "sz", "C:\\", "clock\\"},
      {"ClockPath", "sz", "", "clock\\"},
      {"ClockPath", "sz", std::string(48, 'c') + "\\", std::string(48, 'c') + "\\"},
      {"ClockPath", "sz", std::string(49, 'c') + "\\", "clock\\"},
      {"Clock2Path", "sz", "", ""},
      {"Clock2Path", "sz", "clockA\\", "clockA\\"},
      {"Clock2Path", "sz", "x/y\\", ""},
      // Paths have no fallback: a value that does not fit leaves the variable empty.
      {"Wallpaper", "sz0", "\\My Documents\\a.jpg", "\\My Documents\\a.jpg"},
      {"WallpaperL", "sz", chars259, chars259},
      {"WallpaperL", "sz", chars260, ""},
      {"LockSound", "sz", "\\Windows\\lock.wav", "\\Windows\\lock.wav"},
      {"UnlockSound", nullptr, "", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + (c.type ? c.type : "absent") + " \"" + c.stored + "\"");
    // One value at a time in the key. ConfigValues is not cleared between cases, so the
    // 260-character WallpaperL also shows that the load empties a field which the case before had
    // filled.
    phone.EmptyKey();
    if (c.type) phone.Set(c.name, c.type, c.stored);
    LoadAllSettings();
    const std::string name = c.name;
    // A name that matches none of these ends at UnlockSound, so a case for another text needs its
    // own branch here or it would check the wrong field.
    const WCHAR* field = name == "TimeFormat"              ? ConfigValues.TimeFormat
                         : name == "Time2Format"           ? ConfigValues.Time2Format
                         : name == "DateFormat"            ? ConfigValues.DateFormat
                         : name == "AppointmentTimeFormat" ? ConfigValues.AppointmentTimeFormat
                         : name == "AppointmentDateFormat" ? ConfigValues.AppointmentDateFormat
                         : name == "ClockPath"             ? ConfigValues.ClockPath
                         : name == "Clock2Path"            ? ConfigValues.Clock2Path
                         : name == "Wallpaper"             ? ConfigValues.Wallpaper
                         : name == "WallpaperL"            ? ConfigValues.WallpaperL
                         : name == "LockSound"             ? ConfigValues.LockSound
                                                           : ConfigValues.UnlockSound;
    EXPECT_EQ(Text(field), c.loaded);
  }
}

TEST_F(ConfigTextsTest, SaveWritesTheSevenTextsWithoutTerminatorAndNoPath) {
  phone.Set("TimeFormat", "sz0", "h':'mm tt");
  phone.Set("Wallpaper", "sz0", "\\My Documents\\a.jpg");
  phone.Set("LockSound", "sz0", "\\Windows\\lock.wav");
  LoadAllSettings();
  // The two paths are now in memory but no longer in the key, so a path found after the save could
  // only have been written by it.
  phone.EmptyKey();
  SaveAllSettings();
  // Loaded from a value with a terminator and written back without one.
  EXPECT_EQ(phone.Get("TimeFormat"), "sz h':'mm tt");
  EXPECT_EQ(phone.Get("Time2Format"), "sz");  // empty: 0 bytes
  EXPECT_EQ(phone.Get("DateFormat"), "sz dddd', 'd MMMM");
  EXPECT_EQ(phone.Get("AppointmentTimeFormat"), "sz h':'mmt");
  EXPECT_EQ(phone.Get("AppointmentDateFormat"), "sz");
  EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
  EXPECT_EQ(phone.Get("Clock2Path"), "sz");
  // Wallpaper and LockSound hold text at this point and still must not appear. Since Save leaves
  // these names alone, it cannot overwrite what is stored under them.
  for (const char* never : {"Wallpaper", "WallpaperL", "LockSound", "UnlockSound", "UnlockRunEXE", "DebugOn",
                            "SleepTimer"})
    EXPECT_EQ(phone.Get(never), "absent") << never;
}

TEST_F(ConfigTextsTest, LockedNotificationsOffClearThePreviewsButNotTheDismiss) {
  phone.Set("LockNotification", "binary", "00");
  for (const char* name : {"ShowSMSPreview", "ShowMMSPreview", "ShowEmailPreview", "AutoMarkReadSMS",
                           "AutoMarkReadEmail", "AutoDismissNotification"})
    phone.Set(name, "binary", "01");
  // The load itself applies the rule: each of the six values is stored as 01, and only
  // AutoDismissNotification keeps it.
  LoadAllSettings();
  EXPECT_EQ(ConfigValues.ShowSMSPreview, 0);
  EXPECT_EQ(ConfigValues.ShowMMSPreview, 0);
  EXPECT_EQ(ConfigValues.ShowEmailPreview, 0);
  EXPECT_EQ(ConfigValues.AutoMarkReadSMS, 0);
  EXPECT_EQ(ConfigValues.AutoMarkReadEmail, 0);
  EXPECT_EQ(ConfigValues.AutoDismissNotification, 1);
  // Emptied so that the 00 below comes from the save. The cleared preview is what gets stored, and
  // the earlier 01 does not come back.
  phone.EmptyKey();
  SaveAllSettings();
  EXPECT_EQ(phone.Get("ShowSMSPreview"), "binary 00");
}

TEST_F(ConfigTextsTest, NoSoftKeyTurnsTheDpadOnAndTheCallSlidersOff) {
  // All three dependent values are stored against the rule, so each has to change: Slide2Answer
  // from 2 to 0, Slide2End from 1 to 0 and DpadOn from 0 to 1.
  phone.Set("NoSoftKey", "binary", "01");
  phone.Set("Slide2Answer", "binary", "02");
  phone.Set("Slide2End", "binary", "01");
  phone.Set("DpadOn", "binary", "00");
  LoadAllSettings();
  EXPECT_EQ(ConfigValues.Slide2Answer, 0);
  EXPECT_EQ(ConfigValues.Slide2End, 0);
  EXPECT_EQ(ConfigValues.DpadOn, 1);
}

TEST_F(ConfigTextsTest, GlowTextNeedsTheShadowAndAHighResolutionScreen) {
  // Either condition missing is enough to turn the glow off: shadow 00 at shift 1 and shadow 01 at
  // shift 0 both give 0.
  struct {
    const char* shadow;
    uint8_t shift;
    int glow;
  } cases[] = {{"01", 1, 1}, {"02", 1, 1}, {"00", 1, 0}, {"01", 0, 0}};
  for (const auto& c : cases) {
    phone.Set("TextShadow", "binary", c.shadow);
    // Set before the load, because GlowText is worked out there and not when it is read.
    SetPixelScaleShift(c.shift);
    LoadAllSettings();
    EXPECT_EQ(StoreState.GlowText, c.glow) << c.shadow << " at shift " << int(c.shift);
  }
}

TEST_F(ConfigTextsTest, TheLoadKeepsCallerIdDebugAndTheSleepTimer) {
  phone.Set("CallerID", "binary", "02");
  phone.Set("DebugOn", "dword", "1");  // one byte or four
  phone.Set("SleepTimer", "binary", "0102030405060708");
  LoadAllSettings();
  EXPECT_EQ(StoreState.CallerIDAtLoad, 2);
  // A load does not count as a save, so this keeps its mark until SaveAllSettings runs.
  EXPECT_EQ(StoreState.CallerIDAtSave, kNotSavedYet);
  EXPECT_EQ(ConfigValues.DebugOn, 1);
  // The eight bytes are two little-endian halves, low half first: 01 02 03 04 gives 0x04030201.
  EXPECT_EQ(ConfigValues.SleepTimer.dwLowDateTime, 0x04030201u);
  EXPECT_EQ(ConfigValues.SleepTimer.dwHighDateTime, 0x08070605u);
  // Changed in memory only, so the 3 below shows that the save notes the current value and not the
  // loaded 2.
  ConfigValues.CallerID = 3;
  SaveAllSettings();
  EXPECT_EQ(StoreState.CallerIDAtSave, 3);

  // Half the size of a time. The load has to reset the value to 0 and not keep the one from the
  // load before.
  phone.Set("SleepTimer", "binary", "01020304");  // not a time
  // Two bytes are neither of the accepted sizes, so the leading 01 does not count and DebugOn goes
  // back to 0.
  phone.Set("DebugOn", "binary", "0100");
  LoadAllSettings();
  EXPECT_EQ(ConfigValues.SleepTimer.dwLowDateTime, 0u);
  EXPECT_EQ(ConfigValues.DebugOn, 0);
}

TEST_F(ConfigTextsTest, FirstRunWithoutAKeyLoadsTheMissingValuesAndSaveMakesTheKey) {
  phone.DeleteKey();
  // Clears what an earlier test may have left, so the format expected below has to come from this
  // load.
  ConfigValues.TimeFormat[0] = 0;
  LoadAllSettings();
  EXPECT_EQ(Text(ConfigValues.TimeFormat), "H':'mm");
  EXPECT_EQ(Text(ConfigValues.DateFormat), "dddd', 'd MMMM");
  EXPECT_EQ(Text(ConfigValues.AppointmentTimeFormat), "h':'mmt");
  EXPECT_EQ(Text(ConfigValues.ClockPath), "clock\\");
  EXPECT_EQ(ConfigValues.OffLCD, 17);
  EXPECT_EQ(ConfigValues.CurtainAlpha, 15);
  // An absent TextShadow loads as 0, which keeps the glow off even at shift 1.
  EXPECT_EQ(StoreState.GlowText, 0);
  SaveAllSettings();
  EXPECT_EQ(phone.Get("Autostart"), "binary 01");
  // The value used for a missing number becomes a stored one with the first save: 5000 is 0x1388.
  EXPECT_EQ(phone.Get("DelayBootUpMS"), "dword 0x00001388 5000");
  EXPECT_EQ(phone.Get("ClockPath"), "sz clock\\");
}

}  // namespace
