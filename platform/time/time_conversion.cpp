// Calendar arithmetic on the proleptic Gregorian calendar, in whole days from a
// civil date, so that FILETIME, SYSTEMTIME and OLE dates all meet in one count.
#include "platform/time/time_conversion.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/time/calendar.h"
#include "platform/kernel/errors.h"
#include "platform/time/clock.h"

namespace platform::timeconv {
namespace {

// Converts between calendar fields and linear counts: 100 ns ticks since 1601 for FILETIME,
// fractional days since 30 Dec 1899 for DATE. Between fields and count stands a day number
// relative to 1970, which kDays1601 or kDaysOle shifts to the epoch wanted. The clock calls read
// platform::clock and pass milliseconds since 1601 to FromMs1601 or, as ticks, to FromValue. The
// FILETIME conversions report bad input through SetLastError, while the two variant-time calls
// only return FALSE. Nothing is cached here, so the clock and zone are read anew on each call.
constexpr int64_t kTicksPerMs = 10000;              // FILETIME counts 100 ns
using base::kMsPerDay;
constexpr int64_t kMaxFileTime = 0x7FFFFFFFFFFFFFFFLL;

using base::CivilFromDays;
using base::DaysFromCivil;
using base::DaysInMonth;

// Both epochs lie before 1970 and are therefore negative (-134774 and -25569 days). Subtracting
// one turns a 1970-based day number into a count from that epoch; adding it goes back.
constexpr int64_t kDays1601 = DaysFromCivil(1601, 1, 1);
constexpr int64_t kDaysOle = DaysFromCivil(1899, 12, 30);

WORD DayOfWeek(int64_t daysFrom1970) { return static_cast<WORD>(base::DayOfWeek(daysFrom1970)); }

// The month is tested before DaysInMonth is called, so that function sees only months 1 to 12. The
// year bounds come from the caller because FILETIME and DATE cover different years.
bool DateValid(const SYSTEMTIME& t, int minYear, int maxYear) {
  return t.wYear >= minYear && t.wYear <= maxYear && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

// Milliseconds are left out on purpose of the shared check: SystemTimeToFileTime tests them
// itself, and SystemTimeToVariantTime does not use them.
bool TimeValid(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60; }

// A value with its top bit set comes out negative, which is how Shift and FileTimeToSystemTime
// recognise a time above kMaxFileTime.
int64_t ToValue(const FILETIME& f) {
  return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
}

FILETIME FromValue(int64_t v) {
  auto u = static_cast<uint64_t>(v);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

// Milliseconds since 1601 into a SYSTEMTIME (ms >= 0).
SYSTEMTIME FromMs1601(int64_t ms) {
  // Division and remainder truncate toward zero, so a negative count would give negative times of
  // day; callers clamp or reject such values first. A rest of 3723004 ms becomes 01:02:03.004.
  int64_t days = ms / kMsPerDay;
  int64_t rest = ms % kMsPerDay;
  int64_t year;
  unsigned month, day;
  int64_t days1970 = days + kDays1601;
  CivilFromDays(days1970, &year, &month, &day);
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = DayOfWeek(days1970);
  t.wHour = static_cast<WORD>(rest / 3600000);
  t.wMinute = static_cast<WORD>(rest / 60000 % 60);
  t.wSecond = static_cast<WORD>(rest / 1000 % 60);
  t.wMilliseconds = static_cast<WORD>(rest % 1000);
  return t;
}

// Moves a file time by a signed number of ticks. The output is written only after the input has
// been read and checked, so both pointers may name the same FILETIME, and a failed call leaves the
// output as it was.
BOOL Shift(const FILETIME* in, FILETIME* out, int64_t deltaTicks) {
  if (!in || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int64_t v = ToValue(*in);
  // The upper bound is tested by subtraction because v + deltaTicks could overflow a signed 64-bit
  // integer. With a negative delta the sum cannot overflow, as v is already known to be at least
  // 0.
  if (v < 0 || (deltaTicks > 0 && v > kMaxFileTime - deltaTicks) || v + deltaTicks < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = FromValue(v + deltaTicks);
  return TRUE;
}

// A bias of -60 minutes gives -36000000000 ticks. No date is passed in, so the time being
// converted has no influence on the bias used.
int64_t BiasTicks() { return static_cast<int64_t>(clock::ZoneBiasMinutes()) * 60 * 1000 * kTicksPerMs; }

// "GMT+01:00" for a bias of -60.
void ZoneName(int32_t bias, WCHAR* out) {
  // The sign flips because the bias is what is added to local time to reach UTC, while the name
  // shows the offset from UTC: a bias of -330 gives "GMT+05:30".
  int32_t east = -bias;
  char text[16];
  std::snprintf(text, sizeof text, "GMT%c%02d:%02d", east < 0 ? '-' : '+', std::abs(east) / 60 % 100,
                std::abs(east) % 60);
  size_t i = 0;
  // Stops at 31 units so that the terminator still fits the 32-unit name fields of
  // TIME_ZONE_INFORMATION.
  for (; text[i] && i < 31; ++i) out[i] = static_cast<WCHAR>(text[i]);
  out[i] = 0;
}

}  // namespace
}  // namespace platform::timeconv

using namespace platform::timeconv;

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  // A clock before 1601 is shown as 1 Jan 1601, since FromMs1601 needs a count of at least 0.
  int64_t ms = platform::clock::LocalWallMs();
  *time = FromMs1601(ms < 0 ? 0 : ms);
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (!time) return;
  // Adding the bias turns local time into UTC: with a bias of -60, 13:00 local becomes 12:00.
  int64_t ms = platform::clock::LocalWallMs() + static_cast<int64_t>(platform::clock::ZoneBiasMinutes()) * 60000;
  *time = FromMs1601(ms < 0 ? 0 : ms);
}

void GetSystemTimeAsFileTime(LPFILETIME fileTime) {
  if (!fileTime) return;
  // Same UTC count as in GetSystemTime, so the result moves in steps of whole milliseconds (10000
  // ticks).
  int64_t ms = platform::clock::LocalWallMs() + static_cast<int64_t>(platform::clock::ZoneBiasMinutes()) * 60000;
  *fileTime = FromValue((ms < 0 ? 0 : ms) * kTicksPerMs);
}

// Checks every field it uses before any arithmetic. GetDateFormatW relies on this refusal to
// reject impossible dates. The last year is 30827 because the signed 64-bit tick range ends during
// 30828.
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime) {
  if (!systemTime || !fileTime || !DateValid(*systemTime, 1601, 30827) || !TimeValid(*systemTime) ||
      systemTime->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const SYSTEMTIME& t = *systemTime;
  int64_t days = DaysFromCivil(t.wYear, t.wMonth, t.wDay) - kDays1601;
  // For 2 Jan 1601 00:00:01.500 this is 1 day plus 1500 ms, or 86401500 ms, which is stored as
  // 864015000000 ticks.
  int64_t ms = days * kMsPerDay + ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000LL + t.wMilliseconds;
  *fileTime = FromValue(ms * kTicksPerMs);
  return TRUE;
}

// Ticks below a full millisecond are cut off, not rounded, so converting back can give a slightly
// smaller file time.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime || ToValue(*fileTime) < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *systemTime = FromMs1601(ToValue(*fileTime) / kTicksPerMs);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  return Shift(fileTime, localFileTime, -BiasTicks());
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  return Shift(localFileTime, fileTime, BiasTicks());
}

// Compares all 64 bits as unsigned, so values with the top bit set count as the largest here
// although the conversions refuse them.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  if (!first || !second) return 0;
  uint64_t a = (static_cast<uint64_t>(first->dwHighDateTime) << 32) | first->dwLowDateTime;
  uint64_t b = (static_cast<uint64_t>(second->dwHighDateTime) << 32) | second->dwLowDateTime;
  return a < b ? -1 : a > b ? 1 : 0;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return TIME_ZONE_ID_INVALID;
  }
  // Clearing first matters for the return without a rule: StandardBias, DaylightBias and both
  // transition dates are then zero. StandardBias stays zero with a rule as well.
  std::memset(info, 0, sizeof *info);
  info->Bias = platform::clock::StandardBiasMinutes();
  ZoneName(info->Bias, info->StandardName);
  base::ZoneRule rule = platform::clock::DaylightRule();
  if (!rule.Present()) {
    ZoneName(info->Bias, info->DaylightName);
    return TIME_ZONE_ID_UNKNOWN;
  }
  // The transitions as the phone gives them: the month, the n-th weekday as the day (5 the
  // last) and the hour, with no year.
  auto transition = [](const base::ZoneTransition& t) {
    SYSTEMTIME s{};
    s.wMonth = static_cast<WORD>(t.month);
    s.wDay = static_cast<WORD>(t.week);
    s.wDayOfWeek = static_cast<WORD>(t.dayOfWeek);
    s.wHour = static_cast<WORD>(t.hour);
    s.wMinute = static_cast<WORD>(t.minute);
    return s;
  };
  info->StandardDate = transition(rule.standardStart);
  info->DaylightDate = transition(rule.daylightStart);
  info->DaylightBias = rule.daylightBias;
  // DaylightBias is relative to Bias, so the two are added for the name: -60 and -60 give
  // "GMT+02:00".
  ZoneName(info->Bias + rule.daylightBias, info->DaylightName);
  return base::InDaylightTime(rule, platform::clock::LocalWallMs()) ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime) {
  if (!systemTime || !variantTime || !DateValid(*systemTime, 100, 9999) || !TimeValid(*systemTime)) return FALSE;
  const SYSTEMTIME& t = *systemTime;
  double days = static_cast<double>(DaysFromCivil(t.wYear, t.wMonth, t.wDay) - kDaysOle);
  // Whole seconds only; the milliseconds do not enter the sum. 18:00 is 64800 / 86400 = 0.75, so
  // 31 Dec 1899 18:00 becomes 1.75.
  double dayPart = ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) / 86400.0;
  // Before 30 Dec 1899 the time of day counts away from zero: -1.25 is 29 Dec 06:00.
  *variantTime = days >= 0 ? days + dayPart : days - dayPart;
  return TRUE;
}

INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime) {
  // 1 Jan 100 .. 31 Dec 9999 23:59:59.
  if (!systemTime || !std::isfinite(variantTime) || variantTime < -657434.0 || variantTime >= 2958466.0)
    return FALSE;
  // Truncating toward zero, not down, matches the sign rule of DATE: -1.25 splits into day -1 and
  // a distance of 0.25, which is 06:00 on 29 Dec 1899.
  double whole = std::trunc(variantTime);
  int64_t days = static_cast<int64_t>(whole) + kDaysOle;
  int64_t seconds = std::llround(std::fabs(variantTime - whole) * 86400.0);
  // A fraction such as 0.999999 is 86399.9 seconds and rounds to 86400; without the carry the hour
  // would come out as 24.
  if (seconds >= 86400) {  // rounded up into the next day
    seconds -= 86400;
    days += 1;
  }
  int64_t year;
  unsigned month, day;
  CivilFromDays(days, &year, &month, &day);
  // The range check above cannot catch this case: 2958465.999999 lies within the last day of 9999,
  // but rounding carries it into year 10000.
  if (year > 9999) return FALSE;
  SYSTEMTIME t;
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(day);
  t.wDayOfWeek = DayOfWeek(days);
  t.wHour = static_cast<WORD>(seconds / 3600);
  t.wMinute = static_cast<WORD>(seconds / 60 % 60);
  t.wSecond = static_cast<WORD>(seconds % 60);
  t.wMilliseconds = 0;
  *systemTime = t;
  return TRUE;
}
