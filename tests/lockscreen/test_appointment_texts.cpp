// The appointment lines' texts from the watcher's records: the tomorrow prefix, dates only
// where the day is not today or tomorrow, times in the appointment time format in lower case,
// all-day spans, the location in parentheses, an anniversary's count only on all-day events,
// a record without times, and no line at all with ShowAppointment 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "base/utf.h"
#include "library/date_helpers.h"
#include "lockscreen/paint/appointment_texts.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "platform/gdi/text.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "tests/support/lockscreen/lock_screen_phone.h"

namespace {

using lock_screen_phone::LockScreenPhone;

// One appointment as a test describes it. Times are day fractions counted from today's midnight: 3
// + 15.5 / 24 is 15:30 three days from now.
struct Record {
  const char* subject;
  double startDays;  // from today 00:00
  // For an all-day event the end is the midnight after its last day: Trip runs from 1 to 4 and is
  // expected as Day(1) to Day(3), Holiday from 0 to 1 is today alone.
  double endDays;
  bool allDay;
  const char* location;
  DWORD occurred;  // 0: no value
  // Stands last with a default, so that the usual six-value initialisers leave it out and get
  // true.
  bool times = true;
};

DATE Today() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  DATE d = 0;
  SystemTimeToVariantTime(&st, &d);
  return d;
}

// "d.M" of the day `days` after today.
std::string Day(double days) {
  SYSTEMTIME st;
  VariantTimeToSystemTime(Today() + days, &st);
  char text[16];
  // No leading zeros, to agree with the d'.'M format that SetUp puts into the settings.
  std::snprintf(text, sizeof text, "%d.%d", static_cast<int>(st.wDay), static_cast<int>(st.wMonth));
  return text;
}

// Stores a record under the subkey named by its index, which is also the index of the Panels lines
// the tests look at afterwards.
void Write(int i, const Record& r) {
  const std::u16string key = u"Software\\Dovra\\Kelo\\Appointments\\" + base::Utf8ToUtf16(std::to_string(i));
  HKEY h = nullptr;
  DWORD disposition = 0;
  // A failure here ends Write only; the calling test runs on without the record.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, &disposition),
            ERROR_SUCCESS);
  RegistrySetString(h, nullptr, u"Subject", base::Utf8ToUtf16(r.subject).c_str());
  RegistrySetString(h, nullptr, u"Location", base::Utf8ToUtf16(r.location).c_str());
  // Without times both values are left out altogether, rather than written as zero.
  if (r.times) {
    FILETIME start, end;
    DateToFileTime(Today() + r.startDays, &start);
    DateToFileTime(Today() + r.endDays, &end);
    // The FILETIME goes in as its eight raw bytes.
    RegSetValueExW(h, u"StartTime", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&start), 8);
    RegSetValueExW(h, u"EndTime", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&end), 8);
  }
  const BYTE allDay = r.allDay ? 0xFF : 0;
  RegSetValueExW(h, u"AllDayEvent", 0, REG_BINARY, &allDay, 1);
  if (r.occurred) RegistrySetDWORD(h, nullptr, u"OccurredTimes", r.occurred);
  RegCloseKey(h);
}

// Tests put records into the registry with Write, let Drawn run GetAP over them, then check the
// recorded texts and the heights of the surfaces left in Panels. LockSettings and Panels are
// globals, so both are put back after each test.
class AppointmentTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    // Kept before the first change, because TearDown writes the whole structure back.
    saved = LockSettings;
    LockSettings.TextShadow = 0;
    LockSettings.ShowAppointment = 6;
    // Six units: the five characters of the format and its terminating zero.
    std::char_traits<char16_t>::copy(LockSettings.AppointmentDateFormat, u"d'.'M", 6);
    LoadLangTexts();
    RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Dovra\\Kelo\\Appointments");
  }
  void TearDown() override {
    for (int i = 0; i < kAppointmentLineCount; ++i) {
      // A surface left over would give its line a height in the next test, which may expect 0
      // there.
      DestroySurface(&Panels.AppointmentTimeLines[i]);
      DestroySurface(&Panels.AppointmentSubjectLines[i]);
    }
    LockSettings = saved;
  }
  // The texts GetAP draws.
  std::set<std::string> Drawn() {
    // Recording spans GetAP alone, so texts drawn during set-up are not counted. The set drops
    // order and repeats: tests can ask whether a text was drawn, not where or how often.
    platform::StartDrawTextRecording();
    GetAP();
    platform::StopDrawTextRecording();
    std::set<std::string> texts;
    for (const auto& call : platform::RecordedDrawTexts()) texts.insert(base::Utf16ToUtf8(call.text));
    return texts;
  }
  // A member, so it is built before SetUp and destroyed after TearDown, which still needs the
  // phone to release the surfaces.
  LockScreenPhone phone{"qvga", 0};
  LockSettingsValues saved;
};

TEST_F(AppointmentTexts, EachRecordGivesItsSubjectAndTimeLine) {
  const Record records[] = {
      {"Dentist", 1 + 9.0 / 24, 1 + 10.0 / 24, false, "", 0},
      {"Review", 3 + 14.0 / 24, 3 + 15.5 / 24, false, "", 0},
      {"Standup", 8.0 / 24, 9.0 / 24, false, "", 7},
      {"Holiday", 0, 1, true, "Office", 0},
      {"Trip", 1, 4, true, "", 0},
      {"Birthday", 2, 3, true, "", 30},
  };
  for (int i = 0; i < 6; ++i) Write(i, records[i]);
  const std::set<std::string> drawn = Drawn();
  // Each row is one record's subject text and time text. Review, at 3 + 14.0 / 24 to 3 + 15.5 /
  // 24, needs its date before 2:00p-3:30p; Dentist, a day ahead, has the prefix on its subject
  // instead.
  const std::string expected[] = {
      "Tomorrow: Dentist", "9:00a-10:00a",
      "Review",            Day(3) + " 2:00p-3:30p",
      "Standup",           "8:00a-9:00a",  // a timed event shows no count
      "Holiday",           " (Office)",    // an all-day event today: no date, then the place
      "Tomorrow: Trip",    Day(1) + "-" + Day(3),
      "Birthday (30)",     Day(2),
  };
  for (const std::string& text : expected) EXPECT_TRUE(drawn.count(text)) << "missing: " << text;
  // A text could be drawn without its line being kept, so each record's own slot is checked as
  // well.
  for (int i = 0; i < 6; ++i) EXPECT_GT(Panels.AppointmentSubjectLines[i].height, 0) << i;
}

TEST_F(AppointmentTexts, ARecordWithoutTimesHasASubjectLineAloneAndMissingRecordsStayEmpty) {
  // The two zeros for start and end are never stored, since the last value turns the times off.
  Write(0, {"No times", 0, 0, false, "", 0, false});
  const std::set<std::string> drawn = Drawn();
  EXPECT_TRUE(drawn.count("No times"));
  EXPECT_GT(Panels.AppointmentSubjectLines[0].height, 0);
  EXPECT_EQ(Panels.AppointmentTimeLines[0].height, 0);
  // From 1 on there is no record, so both lines of those slots must have no height.
  for (int i = 1; i < kAppointmentLineCount; ++i) {
    EXPECT_EQ(Panels.AppointmentSubjectLines[i].height, 0) << i;
    EXPECT_EQ(Panels.AppointmentTimeLines[i].height, 0) << i;
  }
}

TEST_F(AppointmentTexts, ShowAppointmentZeroLeavesNoLine) {
  // A record that would otherwise be drawn, so the empty result can only come from the setting.
  Write(0, {"Dentist", 1 + 9.0 / 24, 1 + 10.0 / 24, false, "", 0});
  LockSettings.ShowAppointment = 0;
  EXPECT_TRUE(Drawn().empty());
  EXPECT_EQ(Panels.AppointmentSubjectLines[0].height, 0);
}

// No record is needed, as the width follows from the settings. The centred width (1) is the base,
// and both other alignments must come out 12 narrower.
TEST_F(AppointmentTexts, TheBoxIsTheScreenWidthLessTheMarginUnlessCentred) {
  LockSettings.AlignAppointment = 1;
  const int32_t centred = GetAppointmentWidth();
  LockSettings.AlignAppointment = 0;
  EXPECT_EQ(GetAppointmentWidth(), centred - 12);  // qvga: a scaled pixel is one pixel
  LockSettings.AlignAppointment = 2;
  EXPECT_EQ(GetAppointmentWidth(), centred - 12);
}

}  // namespace
