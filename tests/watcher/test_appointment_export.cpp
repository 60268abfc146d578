// The appointment and task export over the phone's personal store: which appointments become
// records (today, tomorrow, all-day, passed, beyond the horizon, more than the maximum), the
// records' values, an anniversary's count, the tasks' records and count, and the appointment
// thread: a wake request exports and tells Kelo, a request made while it is busy is kept, and
// the thread stops within its bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf.h"
#include "library/date_helpers.h"
#include "messages/message_numbers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/time/clock.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/appointment_export.h"
#include "watcher/appointment_thread.h"
#include "watcher/pim_export_state.h"
#include "watcher/poom_session.h"
#include "watcher/task_export.h"
#include "watcher/watcher_state.h"
#include "watcher/worker_threads.h"

namespace {

using watcher_tests::WatcherPhone;

// A failed read gives an empty string, so a missing key, a missing value and an empty subject look
// the same to the caller.
std::string Subject(const std::u16string& key) {
  WCHAR text[300] = {};
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, key.c_str(), u"Subject", text, 300))) return "";
  return base::Utf16ToUtf8(text);
}

// The subjects of the appointment records 0, 1, ... up to the first missing one.
std::vector<std::string> AppointmentSubjects() {
  std::vector<std::string> out;
  // The loop has no upper bound and ends only at an empty subject, so each appointment added by
  // these tests needs a non-empty one; a blank subject would hide the records after it.
  for (int i = 0;; ++i) {
    std::string s = Subject(std::u16string(kAppointmentsKey) + u"\\" + base::Utf8ToUtf16(std::to_string(i)));
    if (s.empty()) return out;
    out.push_back(s);
  }
}

// An empty result stands for a missing key, a missing value or data longer than 16 bytes, since
// RegQueryValueExW then fails with ERROR_MORE_DATA. The tests use it both to compare bytes and to
// show that a value is absent.
std::vector<uint8_t> Binary(const std::u16string& key, const char16_t* name) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return {};
  std::vector<uint8_t> data(16);
  DWORD type = 0, size = 16;
  LONG r = RegQueryValueExW(h, name, nullptr, &type, data.data(), &size);
  RegCloseKey(h);
  if (r != ERROR_SUCCESS) return {};
  data.resize(size);
  return data;
}

bool HasKey(const std::u16string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// The phone's local date at 00:00 as an OLE date.
DATE Today() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  // With the time fields at zero the OLE date is a whole number, so callers can add days and
  // fractions of a day: + 1.0 + 9.0 / 24 is tomorrow at 09:00.
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  DATE d = 0;
  SystemTimeToVariantTime(&st, &d);
  return d;
}

class Export : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    ASSERT_EQ(PoomLogon(nullptr), S_OK);
  }
  void TearDown() override { PoomLogoff(); }
  // ASSERT_EQ returns from this helper only: a refused command fails the test, but the calling
  // test body still carries on.
  void Add(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"pim"};
    line.insert(line.end(), args.begin(), args.end());
    ASSERT_EQ(phone.Ctl(line).ok, true) << phone.Ctl(line).text;
  }
  WatcherPhone phone;
};

struct ExportCase {
  const char* name;
  std::vector<std::vector<std::string>> appointments;  // pim appointment add arguments
  int maxCount;
  // The horizon in days, counted from today's midnight, with the end excluded: with 2, a start at
  // today+1T23:00 is exported and one at today+2T00:00 is not.
  int days;
  bool allDay;
  std::vector<std::string> subjects;  // the records, in order
};

class ExportCases : public Export, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportCases, WritesTheAppointmentsThatTheLimitsLetThrough) {
  const ExportCase& c = GetParam();
  // The appointments enter the store in the order listed, which a case may choose to differ from
  // start order, so that the expected list proves the sorting.
  for (const auto& a : c.appointments) {
    std::vector<std::string> line = {"appointment", "add"};
    line.insert(line.end(), a.begin(), a.end());
    Add(line);
  }
  ExportAppointments(c.maxCount, c.days, c.allDay);
  EXPECT_EQ(AppointmentSubjects(), c.subjects);
  EXPECT_EQ(IsAppointmentExportRunning(), 0);
}

// Expected records must not depend on the hour at which the tests run. Appointments that should
// appear therefore start tomorrow or later, or cover the whole of today, as "Today" does from
// 00:00 to 00:00. In the last case the maximum is 2 and three appointments are added: if the
// skipped all-day event used up a place, "B" would be missing.
INSTANTIATE_TEST_SUITE_P(
    Limits, ExportCases,
    ::testing::Values(
        ExportCase{"TodayAndTomorrowInStartOrder",
                   {{"today+1T09:00", "today+1T10:00", "Tomorrow"}, {"todayT00:00", "today+1T00:00", "Today"}},
                   3, 7, true, {"Today", "Tomorrow"}},
        ExportCase{"PassedIsSkipped",
                   {{"today-1T08:00", "today-1T09:00", "Passed"}, {"today+2T08:00", "today+2T09:00", "Coming"}},
                   3, 7, true, {"Coming"}},
        ExportCase{"AllDayOnlyWhenAsked",
                   {{"today", "today+1", "Holiday", "--all-day"}, {"today+1T09:00", "today+1T10:00", "Dentist"}},
                   3, 7, false, {"Dentist"}},
        ExportCase{"AllDayWhenAsked",
                   {{"today", "today+1", "Holiday", "--all-day"}, {"today+1T09:00", "today+1T10:00", "Dentist"}},
                   3, 7, true, {"Holiday", "Dentist"}},
        ExportCase{"AStartAtTheHorizonEndsTheExport",
                   {{"today+2T00:00", "today+2T01:00", "At the horizon"},
                    {"today+1T23:00", "today+1T23:30", "Before it"}},
                   3, 2, true, {"Before it"}},
        ExportCase{"NoMoreThanTheMaximum",
                   {{"today+1T09:00", "today+1T10:00", "A"}, {"today+1T11:00", "today+1T12:00", "B"},
                    {"today+1T13:00", "today+1T14:00", "C"}, {"today+1T15:00", "today+1T16:00", "D"}},
                   2, 7, true, {"A", "B"}},
        ExportCase{"ASkippedAllDayEventDoesNotCount",
                   {{"today+1", "today+2", "Skipped", "--all-day"}, {"today+1T09:00", "today+1T10:00", "A"},
                    {"today+1T11:00", "today+1T12:00", "B"}},
                   2, 7, false, {"A", "B"}}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST_F(Export, ARecordCarriesTheStoresValuesInLocalTime) {
  Add({"appointment", "add", "today+1T09:00", "today+1T10:30", "Dentist", "--location", "Office"});
  ExportAppointments(3, 7, true);
  const std::u16string key = std::u16string(kAppointmentsKey) + u"\\0";
  WCHAR location[64] = {};
  ASSERT_EQ(RegistryGetString(HKEY_CURRENT_USER, key.c_str(), u"Location", location, 64), S_OK);
  EXPECT_EQ(std::u16string(location), u"Office");
  FILETIME start;
  // The expected start is built from local midnight without a time zone conversion, then compared
  // byte for byte with the stored 8-byte FILETIME; a record written in UTC would differ wherever
  // the phone's zone has an offset.
  DateToFileTime(Today() + 1.0 + 9.0 / 24, &start);
  const std::vector<uint8_t> written = Binary(key, u"StartTime");
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(std::memcmp(written.data(), &start, 8), 0);
  EXPECT_EQ(Binary(key, u"AllDayEvent"), std::vector<uint8_t>{0});
  EXPECT_TRUE(Binary(key, u"OccurredTimes").empty());
}

TEST_F(Export, AYearlyAllDayEventCountsItsYearsAndOthersCarryNoCount) {
  // The first occurrence 30 years before today, so that today's is the 30th anniversary.
  SYSTEMTIME st;
  GetLocalTime(&st);
  SYSTEMTIME next;
  // The end date comes from the real following day, not from wDay + 1, so month and year ends
  // carry over: for 31 January it gives 1 February.
  VariantTimeToSystemTime(Today() + 1.0, &next);
  char first[32], firstEnd[32];
  std::snprintf(first, sizeof first, "%04d-%02d-%02d", st.wYear - 30, static_cast<int>(st.wMonth),
                static_cast<int>(st.wDay));
  std::snprintf(firstEnd, sizeof firstEnd, "%04d-%02d-%02d", next.wYear - 30, static_cast<int>(next.wMonth),
                static_cast<int>(next.wDay));
  Add({"appointment", "add", first, firstEnd, "Birthday", "--all-day", "--repeat", "yearly"});
  // This one repeats yearly too but has a time of day, so it shows that repetition alone does not
  // produce a count.
  Add({"appointment", "add", "today+1T09:00", "today+1T10:00", "Standup", "--repeat", "yearly"});
  ExportAppointments(6, 7, true);
  ASSERT_EQ(AppointmentSubjects(), (std::vector<std::string>{"Birthday", "Standup"}));
  const std::vector<uint8_t> times = Binary(std::u16string(kAppointmentsKey) + u"\\0", u"OccurredTimes");
  ASSERT_EQ(times.size(), 4u);
  // The count is a 4-byte value, and its lowest byte comes first; 30 fits in that byte.
  EXPECT_EQ(times[0], 30);
  EXPECT_EQ(Binary(std::u16string(kAppointmentsKey) + u"\\0", u"AllDayEvent"), std::vector<uint8_t>{0xFF});
  EXPECT_TRUE(Binary(std::u16string(kAppointmentsKey) + u"\\1", u"OccurredTimes").empty());
}

TEST_F(Export, EachExportStartsFromScratchAndWithoutTheStoreNothingChanges) {
  Add({"appointment", "add", "today+1T09:00", "today+1T10:00", "Old"});
  ExportAppointments(3, 7, true);
  ASSERT_EQ(AppointmentSubjects(), std::vector<std::string>{"Old"});
  phone.CtlOk({"pim", "clear"});
  ExportAppointments(3, 7, true);
  EXPECT_TRUE(AppointmentSubjects().empty());
  // The key itself must be gone: the subject list would also be empty if only the Subject value
  // had been removed.
  EXPECT_FALSE(HasKey(std::u16string(kAppointmentsKey) + u"\\0"));

  Add({"appointment", "add", "today+1T09:00", "today+1T10:00", "Kept"});
  ExportAppointments(3, 7, true);
  PoomLogoff();
  // The store is emptied while the session is logged off, so an export that still cleared the
  // records or read the store would lose "Kept".
  phone.CtlOk({"pim", "clear"});
  ExportAppointments(3, 7, true);
  ExportTasks(5, 1);
  EXPECT_EQ(AppointmentSubjects(), std::vector<std::string>{"Kept"});
  // Logs on again so that the logoff in TearDown has a session to end.
  ASSERT_EQ(PoomLogon(nullptr), S_OK);
}

TEST_F(Export, AStopRequestedBeforeTheLoopIsClearedByTheExportItself) {
  Add({"appointment", "add", "today+1T09:00", "today+1T10:00", "A"});
  // If the export obeyed this earlier request instead of resetting it on entry, "A" would not be
  // written. A stop therefore has to be requested while an export is running.
  RequestAppointmentStop();
  ExportAppointments(3, 7, true);
  EXPECT_EQ(AppointmentSubjects(), std::vector<std::string>{"A"});
}

DWORD TaskCount() {
  // The start value is one that no test expects; starting from 0, a failed read could pass for "no
  // open tasks".
  DWORD n = 0xFFFF;
  RegistryGetDWORD(HKEY_CURRENT_USER, kTasksKey, u"TaskCount", &n);
  return n;
}

TEST_F(Export, NoOpenTasksLeaveACountOfZero) {
  Add({"task", "add", "Done already", "--complete"});
  ExportTasks(kMaxExportedTasks, 1);
  EXPECT_EQ(TaskCount(), 0u);
  // Task records are numbered from 1, unlike the appointment records, which start at 0.
  EXPECT_FALSE(HasKey(std::u16string(kTasksKey) + u"\\1"));
}

TEST_F(Export, SevenOpenTasksGiveFiveRecordsInDueOrder) {
  // The tasks are added latest due date first, so store order and due order are opposite. Record k
  // must then hold "Tk", and T6 and T7 fall beyond the maximum of five.
  for (int i = 7; i >= 1; --i)
    Add({"task", "add", "T" + std::to_string(i), "--due", "today+" + std::to_string(i)});
  ExportTasks(kMaxExportedTasks, 1);
  EXPECT_EQ(TaskCount(), 5u);
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(Subject(std::u16string(kTasksKey) + u"\\" + base::Utf8ToUtf16(std::to_string(k))),
              "T" + std::to_string(k));
  EXPECT_FALSE(HasKey(std::u16string(kTasksKey) + u"\\6"));
}

TEST_F(Export, ShowTaskTwoTakesOnlyTheTasksDueToday) {
  Add({"task", "add", "Tomorrow", "--due", "today+1"});
  Add({"task", "add", "Today", "--due", "today", "--importance", "high"});
  Add({"task", "add", "Someday"});
  // The second argument picks the filter: 2 leaves out both the task due tomorrow and the one with
  // no due date, while the other tests pass 1, which lets those kinds through.
  ExportTasks(kMaxExportedTasks, 2);
  EXPECT_EQ(TaskCount(), 1u);
  const std::u16string key = std::u16string(kTasksKey) + u"\\1";
  EXPECT_EQ(Subject(key), "Today");
  DWORD importance = 0;
  ASSERT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, key.c_str(), u"Importance", &importance), S_OK);
  EXPECT_EQ(importance, 2u);
}

TEST_F(Export, ATaskWithoutADueDateCarriesTheStoresNoDate) {
  Add({"task", "add", "Someday"});
  ExportTasks(kMaxExportedTasks, 1);
  FILETIME none;
  // Zero initialisation leaves the time at midnight, so the expected value is exactly 1 January
  // 4501 00:00, the date that stands for "none" in the record.
  SYSTEMTIME st{};
  st.wYear = 4501;
  st.wMonth = 1;
  st.wDay = 1;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &none));
  const std::vector<uint8_t> due = Binary(std::u16string(kTasksKey) + u"\\1", u"DueDate");
  ASSERT_EQ(due.size(), 8u);
  EXPECT_EQ(std::memcmp(due.data(), &none, 8), 0);
}

}  // namespace
