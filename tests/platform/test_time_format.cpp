// Time and date pictures in the two shipped locales, the flags, the defaults and the
// buffer protocol.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/errors.h"
#include "platform/time/clock.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"
#include "tests/platform/system_times.h"

namespace {

using system_times::St;

// Formats fixed times and dates in US English (1033) and German (1031) and compares the text with
// tables of expected results. The helpers format into a local buffer, check that the returned
// count is the text length plus the terminator, and return the text or a failure marker that no
// table expects. Buffer sizes and bad arguments are tested on the calls directly, since there the
// return value and the last error are what counts. Tests that change the default locales or the
// clock put them back, because that state is shared with the other tests.
std::u16string Time(LCID lcid, DWORD flags, const SYSTEMTIME& t, const char16_t* picture) {
  WCHAR buf[64];
  int n = GetTimeFormatW(lcid, flags, &t, picture, buf, 64);
  // Puts the last digit of the error into the text, so a failed table row hints at the cause:
  // error 87 gives "<fail 7>".
  if (n == 0) return u"<fail " + std::u16string(1, static_cast<char16_t>(u'0' + GetLastError() % 10)) + u">";
  // The count includes the terminator: "1:05:09 PM" has 10 characters and returns 11.
  EXPECT_EQ(n, static_cast<int>(std::u16string(buf).size()) + 1);
  return buf;
}

std::u16string Date(LCID lcid, DWORD flags, const SYSTEMTIME& t, const char16_t* picture) {
  WCHAR buf[64];
  int n = GetDateFormatW(lcid, flags, &t, picture, buf, 64);
  if (n == 0) return u"<fail>";
  EXPECT_EQ(n, static_cast<int>(std::u16string(buf).size()) + 1);
  return buf;
}

// Cuts each UTF-16 unit to one byte so that gtest can print a readable difference. Expected and
// actual text pass through the same cut, so the umlaut in the German March still compares.
std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

// Serves the date table as well. A null `picture` asks for the locale's default.
struct TimeCase {
  LCID lcid;
  DWORD flags;
  SYSTEMTIME time;
  const char16_t* picture;
  const char16_t* expected;
};

TEST(TimeFormat, Pictures) {
  // Three times for three rules: 13 becomes 1 on a 12-hour clock, 0 becomes 12 AM, and the single
  // digits of the morning show where zeros are added.
  const SYSTEMTIME pm = St(2009, 6, 1, 13, 5, 9);
  const SYSTEMTIME am = St(2009, 6, 1, 0, 5, 9);
  const SYSTEMTIME morning = St(2009, 6, 1, 9, 5, 3);
  // One letter prints without a leading zero, two letters add it, and three act like two. A
  // doubled quote gives one quote character, inside or outside quoted text. Dropping a part also
  // drops the separator next to it: "hh:mm:ss tt" without seconds and marker is "01:05", with no
  // colon or space left over. Forcing 24 hours changes the hour but keeps the marker.
  const TimeCase cases[] = {
      {1033, 0, pm, nullptr, u"1:05:09 PM"},
      {1033, 0, am, nullptr, u"12:05:09 AM"},
      {1031, 0, pm, nullptr, u"13:05:09"},
      {1031, 0, morning, nullptr, u"09:05:03"},
      {1033, 0, pm, u"hh:mm tt", u"01:05 PM"},
      {1033, 0, morning, u"H:m:s", u"9:5:3"},
      {1033, 0, morning, u"HH:mm:ss", u"09:05:03"},
      {1033, 0, pm, u"t", u"P"},
      {1033, 0, morning, u"h t", u"9 A"},
      {1033, 0, pm, u"HH'h'mm", u"13h05"},
      {1033, 0, pm, u"H':'mm", u"13:05"},
      {1033, 0, pm, u"'It''s' h", u"It's 1"},
      {1033, 0, pm, u"h''mm", u"1'05"},
      {1033, 0, pm, u"h 'o", u"1 o"},  // an open quote runs to the end
      {1033, 0, pm, u"hhh:mmm", u"01:05"},
      {1033, 0, pm, u"d.M h", u"d.M 1"},  // date letters are text in a time picture
      {1031, 0, pm, u"h:mm tt", u"1:05 "},  // no markers in German
      // Flags, on the default picture and on a given one.
      {1033, TIME_NOSECONDS, pm, nullptr, u"1:05 PM"},
      {1033, TIME_NOMINUTESORSECONDS, pm, nullptr, u"1 PM"},
      {1033, TIME_NOTIMEMARKER, pm, nullptr, u"1:05:09"},
      {1033, TIME_FORCE24HOURFORMAT, pm, nullptr, u"13:05:09 PM"},
      {1033, TIME_FORCE24HOURFORMAT | TIME_NOTIMEMARKER, pm, nullptr, u"13:05:09"},
      {1033, TIME_NOSECONDS | TIME_NOTIMEMARKER, pm, u"hh:mm:ss tt", u"01:05"},
      {1033, TIME_NOTIMEMARKER, pm, u"tt h:mm", u"1:05"},
      {1031, TIME_NOSECONDS, pm, nullptr, u"13:05"},
      {1033, TIME_NOSECONDS, pm, u"'at' H:mm:ss", u"at 13:05"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(Time(c.lcid, c.flags, c.time, c.picture)), Narrow(c.expected))
        << Narrow(c.picture ? c.picture : u"(default)") << " flags " << c.flags;
}

TEST(DateFormat, Pictures) {
  const SYSTEMTIME june = St(2009, 6, 1);
  // A Monday with one-digit day and month, which makes the padding of d, dd, M and MM visible.
  const SYSTEMTIME march = St(2005, 3, 7);
  // Without a picture, flags of 0 mean the short date. One y prints the year of the century
  // unpadded, two pad it, four print the full year: 5, 05, 2005.
  const TimeCase cases[] = {
      {1033, DATE_SHORTDATE, june, nullptr, u"6/1/2009"},
      {1033, 0, june, nullptr, u"6/1/2009"},
      {1033, DATE_LONGDATE, june, nullptr, u"Monday, June 01, 2009"},
      {1031, DATE_SHORTDATE, june, nullptr, u"01.06.2009"},
      {1031, DATE_LONGDATE, june, nullptr, u"Montag, 1. Juni 2009"},
      {1031, DATE_LONGDATE, march, nullptr, u"Montag, 7. M\u00E4rz 2005"},
      {1033, 0, march, u"ddd d MMM yy", u"Mon 7 Mar 05"},
      {1031, 0, march, u"ddd d MMM yy", u"Mo 7 Mrz 05"},
      {1033, 0, march, u"y yy yyyy", u"5 05 2005"},
      {1033, 0, march, u"dd/MM", u"07/03"},
      {1033, 0, march, u"dddd 'the' d", u"Monday the 7"},
      {1033, 0, march, u"MMMM d, yyyy gg", u"March 7, 2005 A.D."},
      {1033, 0, march, u"d 'o''clock' h:m", u"7 o'clock h:m"},  // time letters are text here
      {1031, 0, St(2009, 12, 27), u"dddd, d. MMMM", u"Sonntag, 27. Dezember"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Narrow(Date(c.lcid, c.flags, c.time, c.picture)), Narrow(c.expected))
        << Narrow(c.picture ? c.picture : u"(default)");
}

TEST(DateFormat, DayOfWeekComesFromTheDate) {
  SYSTEMTIME t = St(2009, 6, 1);
  t.wDayOfWeek = 4;  // wrong on purpose
  // 4 would be Thursday; the name is worked out from 1 June 2009 and the field is ignored.
  EXPECT_EQ(Narrow(Date(1033, 0, t, u"dddd")), "Monday");
}

TEST(LocaleDefaults, SystemAndUserDefaults) {
  const SYSTEMTIME pm = St(2009, 6, 1, 13, 5, 9);
  EXPECT_EQ(GetSystemDefaultLCID(), 1033u);
  EXPECT_EQ(GetUserDefaultLCID(), 1033u);
  EXPECT_EQ(Narrow(Time(LOCALE_SYSTEM_DEFAULT, 0, pm, nullptr)), "1:05:09 PM");
  EXPECT_EQ(Narrow(Time(LOCALE_USER_DEFAULT, 0, pm, nullptr)), "1:05:09 PM");

  // The first argument is the system default and the second the user default, as the German and
  // English results below tell apart.
  ASSERT_TRUE(platform::locale::SetDefaultLcids(1031, 1033));
  EXPECT_EQ(Narrow(Time(LOCALE_SYSTEM_DEFAULT, 0, pm, nullptr)), "13:05:09");
  EXPECT_EQ(Narrow(Date(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, pm, nullptr)), "01.06.2009");
  EXPECT_EQ(Narrow(Date(LOCALE_USER_DEFAULT, DATE_SHORTDATE, pm, nullptr)), "6/1/2009");
  EXPECT_FALSE(platform::locale::SetDefaultLcids(1036, 1033));  // not shipped: refused
  // The refused call changed nothing: the system default is still the 1031 set before it.
  EXPECT_EQ(GetSystemDefaultLCID(), 1031u);
  // Restores the pair that the start of this test expects, as the defaults outlast the test.
  ASSERT_TRUE(platform::locale::SetDefaultLcids(1033, 1033));
}

TEST(TimeFormat, BufferProtocol) {
  const SYSTEMTIME pm = St(2009, 6, 1, 13, 5, 9);
  WCHAR buf[16];
  // Filled with a marker, so that a size query which wrote to the buffer would be noticed.
  for (auto& c : buf) c = u'#';
  // The need, terminator included; the buffer is not touched.
  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, buf, 0), 11);
  // A null buffer is fine as long as the size is 0; with a size of 5, at the end of this test, it
  // is an invalid parameter.
  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, nullptr, 0), 11);
  EXPECT_EQ(buf[0], u'#');
  // Exactly enough.
  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, buf, 11), 11);
  EXPECT_EQ(std::u16string(buf), u"1:05:09 PM");
  // One short.
  SetLastError(0);
  // Ten places hold the text but not its terminator, and that already counts as too small.
  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, buf, 10), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  SetLastError(0);
  EXPECT_EQ(GetDateFormatW(1033, DATE_LONGDATE, &pm, nullptr, buf, 16), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // "Monday, June 01, 2009" has 21 characters, 22 with the terminator, which is why the 16 places
  // above were not enough.
  EXPECT_EQ(GetDateFormatW(1033, DATE_LONGDATE, &pm, nullptr, nullptr, 0), 22);

  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, buf, -1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetTimeFormatW(1033, 0, &pm, nullptr, nullptr, 5), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(TimeFormat, BadArguments) {
  const SYSTEMTIME ok = St(2009, 6, 1, 13, 5, 9);
  WCHAR buf[64];
  // Keeps the result together with the error, so that the calls can all be made while the table is
  // built and checked afterwards.
  struct Bad {
    int result;
    DWORD error;
  };
  auto timeCall = [&](LCID lcid, DWORD flags, SYSTEMTIME t, const char16_t* picture) {
    SetLastError(0);
    // Braces evaluate their elements from left to right, so the error is read after the formatting
    // call. With the clear above, it belongs to this call.
    return Bad{GetTimeFormatW(lcid, flags, &t, picture, buf, 64), GetLastError()};
  };
  auto dateCall = [&](LCID lcid, DWORD flags, SYSTEMTIME t, const char16_t* picture) {
    SetLastError(0);
    return Bad{GetDateFormatW(lcid, flags, &t, picture, buf, 64), GetLastError()};
  };
  const Bad cases[] = {
      timeCall(1036, 0, ok, nullptr),                        // a locale that is not shipped
      timeCall(1033, 0, St(2009, 6, 1, 24, 0, 0), nullptr),  // hour out of range
      timeCall(1033, 0, St(2009, 6, 1, 1, 60, 0), nullptr),
      dateCall(1033, 0, St(2009, 2, 30), nullptr),  // no such day
      dateCall(1033, 0, St(2009, 13, 1), nullptr),
      dateCall(1036, 0, ok, nullptr),
  };
  for (const auto& b : cases) {
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // Wrong flags have an error code of their own. These are an unknown bit, flags about the default
  // picture combined with a picture of the caller's, and two date forms at once. The TIME_ flags
  // do go together with a picture, as the first table shows.
  const Bad flagCases[] = {
      timeCall(1033, 0x100, ok, nullptr),
      timeCall(1033, LOCALE_NOUSEROVERRIDE, ok, u"HH"),
      dateCall(1033, DATE_SHORTDATE, ok, u"d"),  // a flag and a picture
      dateCall(1033, DATE_SHORTDATE | DATE_LONGDATE, ok, nullptr),
  };
  for (const auto& b : flagCases) {
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.error, static_cast<DWORD>(ERROR_INVALID_FLAGS));
  }
}

TEST(TimeFormat, NullTimeIsNow) {
  SYSTEMTIME now = St(2009, 6, 1, 7, 45, 30);
  FILETIME f;
  ASSERT_TRUE(SystemTimeToFileTime(&now, &f));
  uint64_t v = (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
  // The file time counts 100 ns ticks, and 10000 of them make the millisecond the clock works in.
  platform::clock::UseManualClock(1000, static_cast<int64_t>(v / 10000));
  WCHAR buf[32];
  EXPECT_GT(GetTimeFormatW(1033, 0, nullptr, u"HH:mm:ss", buf, 32), 0);
  // Copied out, because the date call below reuses the buffer.
  std::u16string time = buf;
  EXPECT_GT(GetDateFormatW(1031, DATE_LONGDATE, nullptr, nullptr, buf, 32), 0);
  std::u16string date = buf;
  // Put back before the comparisons. The calls above use EXPECT, so this line is reached even when
  // one of them fails.
  platform::clock::UseRealClock();
  EXPECT_EQ(Narrow(time), "07:45:30");
  EXPECT_EQ(Narrow(date), "Montag, 1. Juni 2009");
}

}  // namespace
