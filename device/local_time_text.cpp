// Wall-clock times in control commands.
#include "device/local_time_text.h"

#include <cstdio>

namespace device {
namespace {

constexpr int64_t kMsPerDay = 86400000;
// 1 January 1601 in the day count below (days since 1 March of the year 0).
constexpr int64_t kDaysTo1601 = 584694;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 0000-03-01 (the civil-date algorithm on eras of 400 years).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = y / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

void CivilFromDays(int64_t z, int* y, int* m, int* d) {
  const int64_t era = z / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

}  // namespace

bool ParseLocalTime(const std::string& text, int64_t* ms1601) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
  char sep = 0;
  int fields = std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &used);
  if (fields < 6 || (sep != 'T' && sep != ' ')) return false;
  if (text[static_cast<size_t>(used)] == ':') {
    int more = 0;
    if (std::sscanf(text.c_str() + used, ":%2d%n", &s, &more) != 1) return false;
    used += more;
  }
  if (static_cast<size_t>(used) != text.size()) return false;
  if (y < 1601 || y > 30827 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59 ||
      h < 0 || mi < 0 || s < 0)
    return false;
  const int64_t days = DaysFromCivil(y, mo, d) - kDaysTo1601;
  *ms1601 = days * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL;
  return true;
}

std::string FormatLocalTime(int64_t ms1601) {
  int64_t days = ms1601 / kMsPerDay;
  int64_t rest = ms1601 % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  int y, m, d;
  CivilFromDays(days + kDaysTo1601, &y, &m, &d);
  const int64_t seconds = rest / 1000;
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return out;
}

}  // namespace device
