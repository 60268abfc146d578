// Calendar arithmetic on the proleptic Gregorian calendar in whole days from 1 Jan 1970,
// shared by the platform's time calls and the device's clock: a civil date to days and
// back, month lengths and weekdays.
#pragma once

#include <cstdint>

namespace base {

// Days from 1 Jan 1970 of a civil date (any year, months 1..12).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr void CivilFromDays(int64_t z, int64_t* year, unsigned* month, unsigned* day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *day = doy - (153 * mp + 2) / 5 + 1;
  *month = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int64_t>(yoe) + era * 400 + (*month <= 2);
}

constexpr bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr unsigned DaysInMonth(int64_t y, unsigned m) {
  constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// 0 = Sunday; 1 Jan 1970 was a Thursday.
constexpr unsigned DayOfWeek(int64_t daysFrom1970) { return static_cast<unsigned>(((daysFrom1970 % 7) + 7 + 4) % 7); }

// Milliseconds between 1 Jan 1601 (the FILETIME epoch) and 1 Jan 1970.
constexpr int64_t kMs1601To1970 = 11644473600000LL;
constexpr int64_t kMsPerDay = 86400000;

}  // namespace base
