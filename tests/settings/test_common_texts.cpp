// The common texts and the item lists from lang.ini: the English defaults without the file or
// with a damaged one, translated texts, slots cut to their size; and the format choosers'
// matching, custom slot and case rules.
#include <gtest/gtest.h>

#include <string>

#include "library/lang_file.h"
#include "platform/files/text_files.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "settings/pages/page_items.h"
#include "settings/pages/settings_items.h"
#include "settings/store/config_values.h"
#include "settings/store/load_settings.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/format_choosers.h"
#include "settings/texts/format_lists.h"
#include "tests/settings/settings_texts_phone.h"
#include "tests/settings/store_phone.h"

namespace {

using settings_tests::StorePhone;

std::string Text(const WCHAR* text) { return platform::Utf16ToUtf8(text); }

class CommonTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    settings_tests::UseInstallFolder();
    phone.EmptyKey();
  }
  // The texts, the titles and the items as start-up reads them from the install folder.
  void ReadAll() {
    LoadAllSettings();
    KFILE* file = OpenLangFile(SettingsState.ProgramFolder);
    ReadCommonTexts(file);
    ReadPageTitles(file);
    if (file) fclose(file);
    BuildPageItems();
  }
  void ExpectEnglish() {
    EXPECT_EQ(Text(CommonTexts.Save), "Save");
    EXPECT_EQ(Text(CommonTexts.EnterWrongPw), "Wrong Password, please re-enter");
    EXPECT_EQ(Text(CommonTexts.ChoiceTexts[Choice_FenuBT]), "Fenu & BT");
    EXPECT_EQ(Text(CommonTexts.CheckingTheme), "Checking theme...");
    EXPECT_EQ(Text(SettingsItems.pages[0].title), "General");
    EXPECT_EQ(Text(SettingsItems.pages[7].title), "Fenu");
    EXPECT_EQ(Text(SettingsItems.pages[13].title), "About");
    EXPECT_EQ(Text(SettingsItems.items[4][0].label), "Caller ID");
    EXPECT_EQ(Text(FormatLists.passwordTimes.entries[6]), "After 12 hours");
    EXPECT_EQ(Text(FormatLists.clockFolders.entries[4]), "clockS\\");
    EXPECT_EQ(Text(SettingsItems.exceptionsTitle), "Exceptional EXEs List");
    EXPECT_EQ(Text(SettingsItems.exceptionHints), "Maximum 20 entries.");
  }
  StorePhone phone;
};

TEST_F(CommonTextsTest, WithoutLangIniEveryTextIsTheEnglishDefault) {
  phone.device().Ctl({"rm", settings_tests::kLangPath});
  ReadAll();
  ExpectEnglish();
}

TEST_F(CommonTextsTest, ADamagedLangIniFallsBackToEnglish) {
  // Not UTF-16 at all: an odd number of bytes of 8-bit text.
  settings_tests::WriteLangBytes(phone, "s_Save=Speichern\r\nm_General=Allgemein\r\n!");
  ReadAll();
  ExpectEnglish();
}

TEST_F(CommonTextsTest, ATranslatedLangIniChangesTheTextsTitlesLabelsAndLists) {
  settings_tests::WriteLang(phone, u"s_Save=Speichern\r\n"
                                   u"m_General=Allgemein\r\n"
                                   u"s_CallerID=Anruferkennung\r\n"
                                   u"s_Blankstart=Sperren bei dunklem Bildschirm\r\n"
                                   u"s_FenuBT=Fenu und BT\r\n"
                                   u"s_SleepFenu=Fenu schlafen\r\n"
                                   u"s_ExceptionEXE=Ausnahmen\r\n"
                                   u"s_ExceptionHints=Höchstens 20 Einträge.\r\n"
                                   u"s_After12hours=Nach 12 Stunden\r\n"
                                   u"s_DefaultTimeFormat1=HH':'mm':'ss' Uhr und mehr Text'\r\n");
  ReadAll();
  EXPECT_EQ(Text(CommonTexts.Save), "Speichern");
  EXPECT_EQ(Text(CommonTexts.ChoiceTexts[Choice_FenuBT]), "Fenu und BT");
  EXPECT_EQ(Text(SettingsItems.pages[0].title), "Allgemein");
  EXPECT_EQ(Text(SettingsItems.items[4][0].label), "Anruferkennung");
  // The power page's external-power rows carry the battery rows' labels, the sleep timer its text.
  EXPECT_EQ(Text(SettingsItems.items[1][7].label), "Sperren bei dunklem Bildschirm");
  EXPECT_EQ(Text(SettingsItems.items[7][5].label), "Fenu schlafen");
  EXPECT_EQ(Text(FormatLists.passwordTimes.entries[6]), "Nach 12 Stunden");
  EXPECT_EQ(Text(SettingsItems.exceptionsTitle), "Ausnahmen");
  EXPECT_EQ(Text(SettingsItems.exceptionHints), "Höchstens 20 Einträge.");
  // A time format of 30 characters keeps the 19 of its slot.
  EXPECT_EQ(Text(FormatLists.timeFormats.entries[0]), "HH':'mm':'ss' Uhr u");
  // Keys that the file does not hold keep their English text.
  EXPECT_EQ(Text(CommonTexts.Cancel), "Cancel");
}

class FormatChoosersTest : public CommonTextsTest {};

TEST_F(FormatChoosersTest, AnEmptySecondClockFormatBecomesTheThirdTimeChoiceOfBoth) {
  phone.device().Ctl({"rm", settings_tests::kLangPath});
  phone.Set("Time2Format", "sz", "");
  phone.Set("TimeFormat", "sz", "h':'mm tt");
  ReadAll();
  EXPECT_EQ(SettingsItems.items[2][1].value, 1);
  EXPECT_EQ(SettingsItems.items[2][3].value, 2);
  EXPECT_EQ(Text(FormatLists.timeFormats.entries[2]), "");
  // The time item's third choice is now the empty format as well.
  EXPECT_EQ(ChooseTimeFormat(2), 2);
  EXPECT_EQ(Text(ConfigValues.TimeFormat), "");
}

TEST_F(FormatChoosersTest, TheAppointmentFormatsMatchWithoutCaseTheDateFormatWithCase) {
  phone.device().Ctl({"rm", settings_tests::kLangPath});
  phone.Set("AppointmentTimeFormat", "sz", "H':'MM");
  phone.Set("DateFormat", "sz", "DDDD', 'd MMMM");
  phone.Set("AppointmentDateFormat", "sz", "");
  ReadAll();
  EXPECT_EQ(SettingsItems.items[3][6].value, 2);
  EXPECT_EQ(Text(ConfigValues.AppointmentTimeFormat), "H':'mm");  // the list's own form
  EXPECT_EQ(SettingsItems.items[2][0].value, 2);
  EXPECT_EQ(Text(FormatLists.dateFormats.entries[2]), "DDDD', 'd MMMM");
  EXPECT_EQ(SettingsItems.items[3][5].value, 0);
}

TEST_F(FormatChoosersTest, AnIndexBeyondTheListTakesItsLastEntry) {
  ReadAll();
  EXPECT_EQ(ChooseClockFolder(7), 5);
  EXPECT_EQ(ChooseDateFormat(-3), 2);
  // The last entry is empty, which is no clock folder of the first clock: looking it up takes the
  // default folder instead.
  EXPECT_EQ(ChooseClockFolder(kFindCurrent), 0);
  EXPECT_EQ(Text(ConfigValues.ClockPath), "clock\\");
}

}  // namespace
