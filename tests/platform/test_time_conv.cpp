// Calendar conversions: OLE dates, FILETIME and SYSTEMTIME, local and UTC time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/kernel/errors.h"
#include "platform/time/clock.h"
#include "platform/time/time_conversion.h"
#include "tests/platform/system_times.h"

namespace {

using system_times::St;

// Checks conversions between calendar fields, OLE day numbers and 64-bit file times, mostly with
// tables of known pairs and of fields that must be refused. Results are compared field by field
// without the day of the week, which has checks of its own. File times are joined into one
// integer, so that offsets and limits can be written as plain arithmetic on 100 ns ticks. Tests
// that depend on the zone or on the current time run on a manual clock, whose bias and mode are
// put back afterwards.
void ExpectSameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  EXPECT_EQ(a.wYear, b.wYear);
  EXPECT_EQ(a.wMonth, b.wMonth);
  EXPECT_EQ(a.wDay, b.wDay);
  EXPECT_EQ(a.wHour, b.wHour);
  EXPECT_EQ(a.wMinute, b.wMinute);
  EXPECT_EQ(a.wSecond, b.wSecond);
  EXPECT_EQ(a.wMilliseconds, b.wMilliseconds);
}

// Widened before the shift, because shifting a 32-bit value by 32 is undefined.
uint64_t Value(const FILETIME& f) { return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime; }
// The inverse of Value: the first cast keeps the low 32 bits. Ft(0x100000000) gives high 1 and low
// 0.
FILETIME Ft(uint64_t v) { return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; }

// Restores the real clock after a test that used the manual one.
class ManualClock : public ::testing::Test {
 protected:
  void SetUp() override { platform::clock::UseManualClock(1000, 0); }
  void TearDown() override {
    // The bias is reset as well as the clock, since both live outside the fixture. TearDown also
    // runs when an ASSERT has ended the test body early.
    platform::clock::SetZoneBiasMinutes(0);
    platform::clock::UseRealClock();
  }
};

// Used in both directions: `date` is the expected result in one table and the input in the other.
struct OleCase {
  SYSTEMTIME time;
  double date;
};

TEST(OleDate, FromSystemTime) {
  // Day 0 is 30 Dec 1899. Before it the whole part counts days backwards while the fraction still
  // counts the time forwards: 28 Dec 18:00 is day -2 with 0.75 of a day, written -2.75 and not
  // -1.25.
  const OleCase cases[] = {
      {St(1899, 12, 30), 0.0},
      {St(1899, 12, 30, 6), 0.25},
      {St(1899, 12, 31, 12), 1.5},
      {St(1900, 1, 1), 2.0},
      {St(1899, 12, 29, 6), -1.25},   // negative whole part, positive time of day
      {St(1899, 12, 28, 18), -2.75},
      {St(1899, 12, 29), -1.0},
      {St(2009, 6, 1, 12), 39965.5},
      {St(100, 1, 1), -657434.0},
      {St(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399.0 / 86400.0},
  };
  for (const auto& c : cases) {
    SYSTEMTIME t = c.time;
    // A value that no row expects, so an output left unwritten would fail the comparison.
    DATE d = -99;
    ASSERT_TRUE(SystemTimeToVariantTime(&t, &d)) << c.date;
    EXPECT_DOUBLE_EQ(d, c.date);
  }
}

TEST(OleDate, MillisecondsAreIgnored) {
  SYSTEMTIME with = St(2009, 6, 1, 12, 0, 0, 999);
  SYSTEMTIME without = St(2009, 6, 1, 12, 0, 0, 0);
  DATE a, b;
  ASSERT_TRUE(SystemTimeToVariantTime(&with, &a));
  ASSERT_TRUE(SystemTimeToVariantTime(&without, &b));
  // Compared exactly: 999 ms are dropped and do not round up to the next second.
  EXPECT_EQ(a, b);
}

TEST(OleDate, ToSystemTimeRoundsToWholeSeconds) {
  // One second as a fraction of a day, so the rows can place a value just below or above half a
  // second.
  const double second = 1.0 / 86400.0;
  // 0.4 s rounds down and 0.6 s rounds up. Below zero the carry still runs forward in time: day -1
  // at 23:59:59.6 becomes day 0 at 00:00:00, although the number itself lies close to -2. -0.25
  // has whole part 0 and so names the same moment as 0.25.
  const OleCase cases[] = {
      {St(2009, 6, 1, 12), 39965.5},
      {St(2009, 6, 1, 12, 0, 0), 39965.5 + 0.4 * second},
      {St(2009, 6, 1, 12, 0, 1), 39965.5 + 0.6 * second},
      {St(2009, 6, 2, 0, 0, 0), 39965.0 + 86399.6 * second},  // rounds into the next day
      {St(1899, 12, 29, 6), -1.25},
      {St(1899, 12, 30, 6), -0.25},  // between -1 and 0: still 30 Dec
      {St(1899, 12, 28, 18), -2.75},
      {St(1899, 12, 30, 0), -1.0 - 86399.6 * second},  // 29 Dec 23:59:59.6 rounds to 30 Dec
      {St(100, 1, 1), -657434.0},
      {St(9999, 12, 31, 23, 59, 59), 2958465.0 + 86399.0 * second},
  };
  for (const auto& c : cases) {
    SYSTEMTIME t;
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &t)) << c.date;
    ExpectSameTime(t, c.time);
  }
}

TEST(OleDate, ToSystemTimeFillsTheDayOfWeek) {
  SYSTEMTIME t;
  ASSERT_TRUE(VariantTimeToSystemTime(39965.5, &t));  // 1 Jun 2009, a Monday
  // Days count from Sunday as 0, so Monday is 1 and the Friday below is 5.
  EXPECT_EQ(t.wDayOfWeek, 1);
  ASSERT_TRUE(VariantTimeToSystemTime(-1.25, &t));  // 29 Dec 1899, a Friday
  EXPECT_EQ(t.wDayOfWeek, 5);
}

TEST(OleDate, OutOfRangeFails) {
  SYSTEMTIME t;
  // One day below the first valid date, -657434 for 1 Jan 100; the next line is one day above the
  // last, 2958465 for 31 Dec 9999.
  EXPECT_FALSE(VariantTimeToSystemTime(-657435.0, &t));
  EXPECT_FALSE(VariantTimeToSystemTime(2958466.0, &t));
  EXPECT_FALSE(VariantTimeToSystemTime(2958465.0 + 86399.7 / 86400.0, &t));  // rounds past 9999
  // NaN compares false with both limits, so a check that merely asks whether the value is too
  // small or too large would let it through.
  EXPECT_FALSE(VariantTimeToSystemTime(std::numeric_limits<double>::quiet_NaN(), &t));
  EXPECT_FALSE(VariantTimeToSystemTime(std::numeric_limits<double>::infinity(), &t));
  EXPECT_FALSE(VariantTimeToSystemTime(0.0, nullptr));

  // Each entry breaks one field: year, month, day, hour, minute or second. 29 Feb 2009 and 31 Apr
  // fail on the length of the month.
  const SYSTEMTIME invalid[] = {St(99, 12, 31), St(10000, 1, 1), St(2009, 0, 1), St(2009, 13, 1),
                                St(2009, 2, 29), St(2009, 4, 31), St(2009, 6, 0), St(2009, 6, 1, 24),
                                St(2009, 6, 1, 0, 60), St(2009, 6, 1, 0, 0, 60)};
  for (SYSTEMTIME s : invalid) {
    DATE d = 7;
    EXPECT_FALSE(SystemTimeToVariantTime(&s, &d)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
  }
  // The same day in a leap year passes, so February's limit depends on the year.
  SYSTEMTIME leap = St(2008, 2, 29);
  DATE d;
  EXPECT_TRUE(SystemTimeToVariantTime(&leap, &d));
}

TEST(OleDate, RoundTripsWholeSeconds) {
  // Most seconds have no exact binary fraction of a day, so the way back relies on rounding. The
  // first two times lie one second either side of day 0, where the sign rule changes.
  const SYSTEMTIME times[] = {St(1899, 12, 30, 0, 0, 1), St(1899, 12, 29, 23, 59, 59), St(1850, 3, 14, 15, 9, 26),
                              St(2000, 2, 29, 8, 30, 0), St(2038, 1, 19, 3, 14, 7), St(1601, 1, 1)};
  for (SYSTEMTIME s : times) {
    DATE d;
    ASSERT_TRUE(SystemTimeToVariantTime(&s, &d));
    SYSTEMTIME back;
    ASSERT_TRUE(VariantTimeToSystemTime(d, &back));
    ExpectSameTime(back, s);
  }
}

TEST(FileTime, KnownValuesAndRoundTrip) {
  SYSTEMTIME epoch1601 = St(1601, 1, 1);
  SYSTEMTIME epoch1970 = St(1970, 1, 1);
  FILETIME f;
  ASSERT_TRUE(SystemTimeToFileTime(&epoch1601, &f));
  EXPECT_EQ(Value(f), 0u);
  ASSERT_TRUE(SystemTimeToFileTime(&epoch1970, &f));
  // 134774 days lie between 1601 and 1970; times 86400 seconds and 10,000,000 ticks that gives
  // this number.
  EXPECT_EQ(Value(f), 116444736000000000ull);

  SYSTEMTIME t = St(2009, 6, 1, 12, 34, 56, 789);
  ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&f, &back));
  ExpectSameTime(back, t);
  EXPECT_EQ(back.wDayOfWeek, 1);  // Monday

  // Sub-millisecond ticks are cut, not rounded.
  FILETIME odd = Ft(Value(f) + 9999);
  // 9999 ticks are one short of a millisecond (10000 ticks), so rounding would have changed the
  // result.
  ASSERT_TRUE(FileTimeToSystemTime(&odd, &back));
  ExpectSameTime(back, t);

  // The last year accepted; the next test shows 30828 refused.
  SYSTEMTIME last = St(30827, 12, 31, 23, 59, 59, 999);
  EXPECT_TRUE(SystemTimeToFileTime(&last, &f));
}

TEST(FileTime, InvalidFieldsFail) {
  // 1900 is divisible by 100 but not by 400, so it has no 29 Feb, while 2000 below has one. Unlike
  // the OLE conversion, this one also checks the milliseconds.
  const SYSTEMTIME invalid[] = {St(1600, 12, 31),        St(30828, 1, 1),           St(2009, 0, 1),
                                St(2009, 13, 1),         St(2009, 6, 0),            St(2009, 2, 29),
                                St(1900, 2, 29),         St(2009, 4, 31),           St(2009, 6, 1, 24),
                                St(2009, 6, 1, 0, 60),   St(2009, 6, 1, 0, 0, 60),  St(2009, 6, 1, 0, 0, 0, 1000)};
  for (SYSTEMTIME s : invalid) {
    // Marker values that show whether a failed call wrote to its output.
    FILETIME f{1, 2};
    SetLastError(0);
    EXPECT_FALSE(SystemTimeToFileTime(&s, &f)) << s.wYear << "-" << s.wMonth << "-" << s.wDay;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(f.dwLowDateTime, 1u);  // untouched
  }
  SYSTEMTIME leap = St(2000, 2, 29);
  SYSTEMTIME withDayOfWeek = St(2009, 6, 1);
  withDayOfWeek.wDayOfWeek = 6;  // wrong, and ignored
  FILETIME f;
  EXPECT_TRUE(SystemTimeToFileTime(&leap, &f));
  EXPECT_TRUE(SystemTimeToFileTime(&withDayOfWeek, &f));

  // The first value with the top bit set, which would be negative as a signed 64-bit number.
  FILETIME tooLarge = Ft(0x8000000000000000ull);
  SYSTEMTIME out;
  EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(SystemTimeToFileTime(nullptr, &f));
}

TEST(FileTime, Compare) {
  // `b` has the larger high half but the smaller low half, so a comparison that began with the low
  // halves would get the order wrong.
  FILETIME a = Ft(5), b = Ft(0x100000000ull), c = Ft(5);
  EXPECT_EQ(CompareFileTime(&a, &b), -1);
  EXPECT_EQ(CompareFileTime(&b, &a), 1);
  EXPECT_EQ(CompareFileTime(&a, &c), 0);
}

TEST_F(ManualClock, LocalAndUtcWithABias) {
  // UTC+2: the bias is -120 minutes (UTC = local + bias).
  platform::clock::SetZoneBiasMinutes(-120);
  SYSTEMTIME local = St(2009, 6, 1, 12, 0, 0);
  FILETIME lf, utc, back;
  ASSERT_TRUE(SystemTimeToFileTime(&local, &lf));
  ASSERT_TRUE(LocalFileTimeToFileTime(&lf, &utc));
  SYSTEMTIME u;
  ASSERT_TRUE(FileTimeToSystemTime(&utc, &u));
  // 12:00 local plus a bias of -120 minutes is 10:00 UTC.
  ExpectSameTime(u, St(2009, 6, 1, 10, 0, 0));
  ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &back));
  EXPECT_EQ(Value(back), Value(lf));

  // West of UTC the day changes the other way.
  platform::clock::SetZoneBiasMinutes(300);
  SYSTEMTIME late = St(2009, 6, 1, 22, 30, 0);
  ASSERT_TRUE(SystemTimeToFileTime(&late, &lf));
  ASSERT_TRUE(LocalFileTimeToFileTime(&lf, &utc));
  ASSERT_TRUE(FileTimeToSystemTime(&utc, &u));
  // 22:30 plus 300 minutes is 03:30 on the following day.
  ExpectSameTime(u, St(2009, 6, 2, 3, 30, 0));

  // A result before 1601 fails.
  FILETIME zero = Ft(0);
  // UTC to local subtracts the bias, and 0 minus 300 minutes is negative. The opposite direction
  // adds it and succeeds.
  EXPECT_FALSE(FileTimeToLocalFileTime(&zero, &back));
  EXPECT_TRUE(LocalFileTimeToFileTime(&zero, &back));
  EXPECT_EQ(Value(back), 300ull * 60 * 10000000);
}

TEST_F(ManualClock, LocalTimeSystemTimeAndZone) {
  SYSTEMTIME when = St(2009, 6, 1, 12, 30, 15, 250);
  FILETIME f;
  ASSERT_TRUE(SystemTimeToFileTime(&when, &f));
  // Ticks divided by 10000 are milliseconds since 1601, the unit the clock takes. The bias set
  // next moves UTC and leaves this local time alone.
  platform::clock::SetLocalWallMs(static_cast<int64_t>(Value(f) / 10000));
  platform::clock::SetZoneBiasMinutes(-60);

  SYSTEMTIME local, utc;
  GetLocalTime(&local);
  ExpectSameTime(local, when);
  EXPECT_EQ(local.wDayOfWeek, 1);
  GetSystemTime(&utc);
  ExpectSameTime(utc, St(2009, 6, 1, 11, 30, 15, 250));
  FILETIME utcFt;
  GetSystemTimeAsFileTime(&utcFt);
  EXPECT_EQ(Value(utcFt), Value(f) - 60ull * 60 * 10000000);

  TIME_ZONE_INFORMATION tz;
  EXPECT_EQ(GetTimeZoneInformation(&tz), TIME_ZONE_ID_UNKNOWN);
  EXPECT_EQ(tz.Bias, -60);
  // The name carries the opposite sign of the bias: -60 minutes is one hour ahead of UTC.
  EXPECT_EQ(std::u16string(tz.StandardName), u"GMT+01:00");

  // The clock moves the local time.
  platform::clock::Advance(45000);
  GetLocalTime(&local);
  // 12:30:15.250 plus 45 seconds is 12:31:00.250, with the milliseconds kept.
  ExpectSameTime(local, St(2009, 6, 1, 12, 31, 0, 250));
}

}  // namespace
