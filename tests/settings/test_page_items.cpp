// The page and item model: every item of the fourteen pages against the table of pages and
// items (key, kind, maximum, depends-on), the round trip configuration -> items ->
// configuration for every value, the depends-on rule's cases and Save and Default through
// the items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/vibrate.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/page_items.h"
#include "settings/pages/page_table.h"
#include "settings/pages/settings_items.h"
#include "settings/store/config_table.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/store/reset_settings.h"
#include "settings/store/save_settings.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "tests/settings/settings_texts_phone.h"
#include "tests/settings/store_phone.h"

namespace {

using settings_tests::StorePhone;

std::string Text(const WCHAR* text) { return platform::Utf16ToUtf8(text); }

// The items, the configuration values and the LED maximum these tests use are globals rather than
// members, so they outlast a test. A test must therefore call Build() after preparing the phone's
// key and before reading an item.
class PageItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    settings_tests::UseInstallFolder();
    // Starts from a key without stored values, so that what a test does not set itself comes from
    // the load's defaults.
    phone.EmptyKey();
  }
  // Loads the key and builds the items as start-up does (the texts without lang.ini).
  void Build() {
    // Loading comes first because the items are derived from the loaded values: the delays, the
    // choice numbers and the disabled state follow what the key held at this moment. A value set
    // on the phone later needs another Build().
    LoadAllSettings();
    ReadCommonTexts(nullptr);
    BuildPageItems();
  }
  // Returns a reference into the global table, so a later Save or Default shows through it. It is
  // const; a test that changes a value writes to SettingsItems.items directly.
  const SettingsItem& Item(int page, int item) { return SettingsItems.items[page][item]; }
  StorePhone phone;
};

// One line per item as the table of pages and items gives it: "page.item key kind max dep".
// Item 8.3's maximum is the phone's largest LED index (here 7), 5.4 and 5.5 without a GIF wallpaper and 11.3 and 11.4 without stylus status are never
// enabled (255).
const char* const kExpectedItems[] = {
    "0.0 s_Autostart= 1 0 0", "0.1 s_PasswordLock= 9 0 0", "0.2 s_RequirePassword= 54 6 2",
    "0.3 s_LockNotification= 1 0 0", "0.4 s_AutoDismissNotification= 1 0 4", "0.5 s_ShowSMSPreview= 1 0 4",
    "0.6 s_ShowMMSPreview= 1 0 4", "0.7 s_ShowEmailPreview= 1 0 4", "0.8 s_AutoMarkReadSMS= 1 0 4",
    "0.9 s_AutoMarkReadEmail= 1 0 4",
    "1.0 s_OnBattery= 0 0 0", "1.1 s_Blankstart= 1 0 0", "1.2 s_Idlestart= 1 0 0", "1.3 s_OffLCD= 2 0 0",
    "1.4 s_BlankScreen= 1 0 4", "1.5 s_BlankOnTalk= 1 0 0", "1.6 s_OnExternal= 0 0 0", "1.7 - 1 0 0", "1.8 - 1 0 0",
    "1.9 - 2 0 0", "1.10 - 1 0 10", "1.11 - 1 0 0",
    "2.0 s_DateFormat= 30 2 0", "2.1 s_TimeFormat= 31 2 0", "2.2 s_ClockPath= 53 5 0", "2.3 s_Time2Format= 35 2 0",
    "2.4 s_Clock2Path= 55 5 0", "2.5 s_ShowAlarm= 1 0 0", "2.6 s_ShowTask= 19 2 0", "2.7 s_ShowMMS= 1 0 0",
    "2.8 s_ShowWeather= 50 7 0", "2.9 s_ShowOwnerInfo= 1 0 0", "2.10 s_DigitalBattery= 1 0 0",
    "3.0 s_ShowAppointment= 13 6 0", "3.1 s_AppointmentDays= 14 0 1", "3.2 s_ShowAllDay= 1 0 1",
    "3.3 s_AppointmentLine= 1 0 1", "3.4 s_AlignAppointment= 21 2 1", "3.5 s_AppointmentDateFormat= 34 2 1",
    "3.6 s_AppointmentTimeFormat= 32 2 1",
    "4.0 s_CallerID= 3 3 0", "4.1 s_Slide2Answer= 4 2 1", "4.2 s_Slide2End= 1 0 2", "4.3 s_QxAAnsKey= 1 0 2",
    "4.4 s_QxAEndKey= 1 0 2", "4.5 s_PowerButtonEndCall= 1 0 1", "4.6 s_SendBusySMS= 1 0 1",
    "4.7 s_CanonicalFormat= 1 0 1", "4.8 s_CountryCode= 18 0 8", "4.9 s_VolumeControl= 1 0 0",
    "4.10 s_TransparentVC= 1 0 10", "4.11 s_InCallVC= 1 0 10",
    "5.0 s_FileDirectoryPortrait= 61 0 0", "5.1 s_FileDirectoryLandscape= 62 0 0", "5.2 s_ShowBattery= 5 2 0",
    "5.3 s_BatteryOnTop= 1 0 3", "5.4 s_GifSpeed= 11 10 255", "5.5 s_GifEndless= 1 0 255",
    "5.6 s_WallpaperChangeTime= 12 0 0", "5.7 s_WallpaperRandom= 1 0 7",
    "6.0 s_NoSoftKey= 1 0 0", "6.1 s_TopmostCurtain= 1 0 0", "6.2 s_TopCurtain= 23 2 0", "6.3 s_BottomCurtain= 1 0 0",
    "6.4 s_CurtainAlpha= 17 32 0", "6.5 s_TextShadow= 16 2 0",
    "7.0 s_FenuControl= 1 0 0", "7.1 s_HPstartFenu= 1 0 0", "7.2 s_HPcloseFenu= 8 2 2", "7.3 s_NoFenu= 1 0 0",
    "7.4 s_FenuAlbum= 1 0 0", "7.5 - 65 0 0",
    "8.0 s_LockSound= 63 0 0", "8.1 s_UnlockSound= 64 0 0", "8.2 s_SliderInertia= 11 10 0",
    "8.3 s_VibrationLED= 15 7 0", "8.4 s_HapticFeedback= 1 0 0", "8.5 s_VibrateOnConnect= 1 0 0",
    "9.0 - 99 0 0", "9.1 - 99 0 0", "10.0 - 98 0 0",
    "11.0 s_DpadOn= 1 0 0", "11.1 s_UnlockOnRotate= 1 0 0", "11.2 s_ActionOnAC= 7 2 0",
    "11.3 s_StylusOutUnlock= 1 0 255", "11.4 s_StylusInLock= 1 0 255", "11.5 s_UnlockRunEXE= 66 0 0",
    "11.6 s_Unlock2Home= 1 0 0", "11.7 s_IgnoreScreenRotation= 1 0 0",
    "12.0 s_NoPowerSuspend= 1 0 0", "12.1 s_DisplayMode= 20 2 0", "12.2 s_KoreanSMSpatch= 1 0 0",
    "12.3 s_NoKeyBoardHook= 1 0 0", "12.4 s_NoManilaLock= 1 0 0", "12.5 s_ExceptionEXEFG= 1 0 0",
    "12.6 s_ExceptionEXE= 29 0 0", "12.7 s_WakeUpDelayMS= 6 40 0", "12.8 s_BlankOnTalkDelayMS= 6 40 0",
    "12.9 s_DelayBootUpMS= 10 60 0",
    "13.0 - 98 0 0", "13.1 - 99 0 0",
};

TEST_F(PageItemsTest, EveryItemHasTheKindMaximumAndDependsOnOfTheTable) {
  // Without this key there is no stylus status, which is what gives items 11.3 and 11.4 their
  // dependsOn of 255 in the expected table.
  phone.CtlOk({"reg", "delete", "HKCU\\ControlPanel\\Keybd"});
  // Must be set before Build(), which copies it into the maximum of item 8.3.
  StoreState.LedMax = 7;
  Build();
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  std::vector<std::string> built;
  for (size_t i = 0; i < count; ++i) {
    const SettingsItem& item = Item(rows[i].page, rows[i].item);
    // Builds the same text as a line of kExpectedItems, for example "0.2 s_RequirePassword= 54 6
    // 2". A row without a text key is written as "-", so a null key never reaches Text().
    built.push_back(std::to_string(rows[i].page) + "." + std::to_string(rows[i].item) + " " +
                    (rows[i].key ? Text(rows[i].key) : "-") + " " + std::to_string(item.kind) + " " +
                    std::to_string(item.maximum) + " " + std::to_string(item.dependsOn));
  }
  // Stops the test when the numbers of rows differ, since the loop below indexes both lists with
  // one counter and would otherwise read past the end of the shorter one.
  ASSERT_EQ(built.size(), std::size(kExpectedItems));
  for (size_t i = 0; i < built.size(); ++i) EXPECT_EQ(built[i], kExpectedItems[i]);
  // The counts add up to the 101 lines of the expected table. They are checked separately because
  // itemCount is stored per page and is not derived from the rows here.
  const int counts[kPageCount] = {10, 12, 11, 7, 12, 8, 6, 6, 6, 2, 1, 8, 10, 2};
  for (int page = 0; page < kPageCount; ++page) EXPECT_EQ(SettingsItems.pages[page].itemCount, counts[page]) << page;
}

TEST_F(PageItemsTest, WithoutLangIniEveryLabelIsTheEnglishDefaultAndCopiedLabelsFollowTheirItem) {
  Build();
  EXPECT_EQ(Text(Item(0, 0).label), "Lock when device wakes up");
  EXPECT_EQ(Text(Item(0, 4).label), "Dismiss a Notification once it's been viewed");
  EXPECT_EQ(Text(Item(12, 9).label), "Boot-up Delay");
  // Items 1.7 to 1.11 have no text key of their own and repeat the labels of 1.1 to 1.5, six
  // places earlier: i = 1 compares 1.7 with 1.1, i = 5 compares 1.11 with 1.5.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Text(Item(1, i + 6).label), Text(Item(1, i).label)) << i;
  EXPECT_EQ(Text(Item(7, 5).label), "Sleep Fenu");
  EXPECT_EQ(Text(Item(9, 0).label), "");
}

// Every value an item can hold goes to the items and comes back unchanged.
TEST_F(PageItemsTest, EveryValueComesBackUnchangedThroughTheItems) {
  Build();
  size_t count = 0;
  const ItemRow* rows = ItemRows(&count);
  for (size_t i = 0; i < count; ++i) {
    const ItemRow& row = rows[i];
    SCOPED_TRACE(row.key ? Text(row.key) : "-");
    std::vector<DWORD> values;
    // The LED row's maximum is a marker, not a number, so a fixed 254 takes its place; it still
    // fits the byte that VibrationLED is assigned from.
    ItemRange range = ItemRangeOf(row.kind, row.maximum == kMaximumIsLedMax ? 254 : row.maximum);
    switch (row.source) {
      case ItemSource::Byte:
      case ItemSource::Dword:
      case ItemSource::VibrationLed:
        for (int32_t v = range.low; v <= range.high; ++v) values.push_back(static_cast<DWORD>(v));
        break;
      // The item holds the place in this list, 0 to 6, which matches its maximum of 6; 900
      // seconds, for instance, is choice 3.
      case ItemSource::PasswordTime: values = {0, 60, 300, 900, 3600, 14400, 43200}; break;
      case ItemSource::Hundreds:
        for (int32_t v = range.low; v <= range.high; ++v) values.push_back(static_cast<DWORD>(v) * 100);
        // The item counts in hundreds of milliseconds, so multiples of 100 are tried: 40 stands
        // for 4000. A value such as 150 has no whole item value to come back from.
        break;
      case ItemSource::Thousands:
        for (int32_t v = range.low; v <= range.high; ++v) values.push_back(static_cast<DWORD>(v) * 1000);
        break;
      // The continue belongs to the loop over the rows, not to the switch: rows with other sources
      // have no plain number to carry through and are skipped.
      default: continue;
    }
    for (DWORD v : values) {
      // The source decides which member pointer of the row may be used. VibrationLED is a variable
      // outside ConfigValues and PasswordTime is named directly; Dword, Hundreds and Thousands
      // share the last branch. The read after the round trip must choose in the same way.
      if (row.source == ItemSource::Byte) ConfigValues.*row.byteValue = static_cast<BYTE>(v);
      else if (row.source == ItemSource::VibrationLed) VibrationLED = static_cast<BYTE>(v);
      else if (row.source == ItemSource::PasswordTime) ConfigValues.PasswordTime = v;
      else ConfigValues.*row.dwordValue = v;
      // Taken after the assignment, so the copy already contains v along with the other loaded
      // settings.
      ConfigValueSet before = ConfigValues;
      FillItemsFromSettings();
      // Wipes the set between filling the items and taking them back, so that a field of
      // ConfigValues has to be restored from its item and cannot simply keep what was assigned
      // above.
      ConfigValues = ConfigValueSet{};
      TakeItemValues();
      DWORD after = row.source == ItemSource::Byte           ? ConfigValues.*row.byteValue
                    : row.source == ItemSource::VibrationLed ? VibrationLED
                    : row.source == ItemSource::PasswordTime ? ConfigValues.PasswordTime
                                                             : ConfigValues.*row.dwordValue;
      // Ends the test at the first mismatch, instead of reporting a failure for every further
      // value of the range.
      ASSERT_EQ(after, v);
      ConfigValues = before;
    }
  }
}

TEST_F(PageItemsTest, TheDelaysAreShownInHundredsOfMillisecondsKeptToEightBits) {
  phone.Set("WakeUpDelayMS", "dword", "30000");
  phone.Set("DelayBootUpMS", "dword", "45000");
  phone.Set("PasswordTime", "dword", "900");
  Build();
  EXPECT_EQ(Item(12, 7).value, 44);  // 300 kept to 8 bits
  // This delay counts in seconds, not hundreds of milliseconds: 45000 / 1000 = 45.
  EXPECT_EQ(Item(12, 9).value, 45);
  // 900 seconds is the fourth choice after 0, 60 and 300, hence 3.
  EXPECT_EQ(Item(0, 2).value, 3);
}

// The pairs in disabled and enabled are page and item, both counted from 0. The values are
// hexadecimal text, so "0A" is 10.
struct DependsCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> values;  // one-byte values of the key
  std::vector<std::pair<int, int>> disabled;
  std::vector<std::pair<int, int>> enabled;
};

// dependsOn counts from 1 within the page, and 0 means no dependency. Item 4.2 has 2 and so
// follows 4.1, which has 1 and follows 4.0. With CallerID off and Slide2Answer on, 4.2 is disabled
// through the second level alone.
TEST_F(PageItemsTest, TheDependsOnRuleLooksTwoLevelsDeep) {
  const DependsCase cases[] = {
      {"CallerID off", {{"CallerID", "00"}, {"Slide2Answer", "01"}, {"CanonicalFormat", "01"}},
       {{4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}, {{4, 0}, {4, 9}}},
      {"Slide to answer off", {{"CallerID", "01"}, {"Slide2Answer", "00"}},
       {{4, 2}, {4, 3}, {4, 4}}, {{4, 1}, {4, 5}, {4, 6}, {4, 7}}},
      {"screens never off", {{"OffLCD", "00"}, {"ACOffLCD", "00"}}, {{1, 4}, {1, 10}}, {{1, 3}, {1, 9}}},
      {"screens off in time", {{"OffLCD", "0A"}, {"ACOffLCD", "0A"}}, {}, {{1, 4}, {1, 10}}},
      {"no GIF wallpaper", {}, {{5, 4}, {5, 5}}, {{5, 6}}},
  };
  for (const DependsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole test, so the key is emptied here to keep one case's values out
    // of the next.
    phone.EmptyKey();
    for (const auto& [name, byte] : c.values) phone.Set(name, "binary", byte);
    Build();
    for (auto [page, item] : c.disabled) EXPECT_TRUE(IsItemDisabled(page, item)) << page << "." << item;
    for (auto [page, item] : c.enabled) EXPECT_FALSE(IsItemDisabled(page, item)) << page << "." << item;
  }
}

TEST_F(PageItemsTest, AGifWallpaperTheStylusAndAnUnlockProgramSetTheirItems) {
  // The capital extension checks that a GIF is recognised whatever the case of its name.
  phone.Set("WallpaperL", "sz", "\\My Documents\\moving.GIF");
  phone.Set("UnlockRunEXE", "sz", "\\Windows\\calc.exe");
  phone.Set("LockSound", "sz", "\\Windows\\lock.wav");
  // The status is stored as 0 and item 11.3 is still enabled, so having the value counts here, not
  // what it says.
  phone.CtlOk({"reg", "set", "HKCU\\ControlPanel\\Keybd", "StylusOutStatus", "dword", "0"});
  Build();
  EXPECT_FALSE(IsItemDisabled(5, 4));
  EXPECT_FALSE(IsItemDisabled(5, 5));
  EXPECT_FALSE(IsItemDisabled(11, 3));
  // For a path item the value tells whether a path is set: 1 here and for the lock sound, 0 for
  // the unlock sound, which was left out.
  EXPECT_EQ(Item(11, 5).value, 1);
  // Item 11.6 has no dependsOn in the table; it is the unlock program set above that disables it.
  EXPECT_TRUE(IsItemDisabled(11, 6));
  EXPECT_EQ(Item(8, 0).value, 1);
  EXPECT_EQ(Item(8, 1).value, 0);
  EXPECT_EQ(SettingsItems.vibrationLed.page, 8);
  EXPECT_EQ(SettingsItems.vibrationLed.item, 3);
  EXPECT_EQ(SettingsItems.themePageNumber, 10);
  EXPECT_EQ(SettingsItems.languagePageNumber, 11);
}

TEST_F(PageItemsTest, SaveTakesTheItemValuesAndDefaultRefillsThem) {
  // Matches neither built-in time format, so the item takes the third choice, 2.
  phone.Set("TimeFormat", "sz", "HH':'mm");
  Build();
  Item(0, 0);
  SettingsItems.items[0][0].value = 0;   // Autostart
  SettingsItems.items[0][2].value = 4;   // one hour
  SettingsItems.items[12][9].value = 30;  // boot-up delay in seconds
  // Takes the edited items into ConfigValues before writing the key, turning them back into stored
  // units: choice 4 becomes 3600 seconds and 30 seconds become 30000 milliseconds.
  SaveAllSettings();
  EXPECT_EQ(phone.Get("Autostart"), "binary 00");
  EXPECT_EQ(phone.Get("PasswordTime"), "dword 0x00000E10 3600");
  EXPECT_EQ(phone.Get("DelayBootUpMS"), "dword 0x00007530 30000");
  // The custom time format stays the third choice for this run.
  EXPECT_EQ(Item(2, 1).value, 2);
  // Saving with the third choice selected must write the custom format back, not replace it with a
  // built-in one.
  EXPECT_EQ(phone.Get("TimeFormat").find("HH':'mm") != std::string::npos, true) << phone.Get("TimeFormat");
  ResetAllSettings();
  // Compared with ConfigValues rather than a fixed number, so the check is that the items were
  // refilled from the reset values, whatever the default is.
  EXPECT_EQ(Item(0, 0).value, ConfigValues.Autostart);
  EXPECT_EQ(Item(12, 9).value, static_cast<int32_t>(ConfigValues.DelayBootUpMS / 1000));
  // The custom format is gone after the reset, and choice 0 is the built-in format checked on the
  // next line.
  EXPECT_EQ(Item(2, 1).value, 0);
  EXPECT_EQ(Text(ConfigValues.TimeFormat), "H':'mm");
  EXPECT_EQ(Item(2, 4).value, 1);  // the second clock takes the second folder
  EXPECT_EQ(Text(ConfigValues.Clock2Path), "clockH\\");
}

}  // namespace
