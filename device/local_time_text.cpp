// Wall-clock times in control commands.
#include "device/local_time_text.h"

#include <cstdio>

#include "base/time/calendar.h"

namespace device {

// Turns control-command time text into milliseconds since 1601 and back, both by way of whole days
// counted from 1970. Parsing goes in stages, each optional part looked at only after the one
// before it was taken; the range check follows, and *ms1601 is written only on success, so a
// refused text leaves it alone.
bool ParseIsoLocal(const std::string& text, int64_t* ms1601) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, milli = 0, used = 0;
  // The count from %n must be 10: "2024-1-15" gives three numbers too, but only 9 characters.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &used) != 3 || used != 10) return false;
  std::string rest = text.substr(10);
  if (!rest.empty()) {
    if (rest[0] != 'T' && rest[0] != ' ') return false;
    int n = 0, fields = std::sscanf(rest.c_str() + 1, "%2d:%2d%n", &hour, &minute, &n);
    if (fields != 2 || n != 5) return false;
    std::string tail = rest.substr(6);
    if (!tail.empty()) {
      n = 0;
      if (std::sscanf(tail.c_str(), ":%2d%n", &second, &n) != 1 || n != 3) return false;
      tail = tail.substr(3);
      if (!tail.empty()) {
        n = 0;
        if (std::sscanf(tail.c_str(), ".%3d%n", &milli, &n) != 1 || n != 4 || tail.size() != 4) return false;
      }
    }
  }
  // The month is checked before DaysInMonth is asked about it.
  if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 ||
      day > static_cast<int>(base::DaysInMonth(year, static_cast<unsigned>(month))) || hour > 23 || minute > 59 ||
      second > 59)
    return false;
  int64_t days = base::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  *ms1601 = days * base::kMsPerDay + base::kMs1601To1970 + ((hour * 60 + minute) * 60 + second) * 1000LL + milli;
  return true;
}

std::string IsoText(int64_t ms1601) {
  int64_t ms1970 = ms1601 - base::kMs1601To1970;
  // Rounds down for times before 1970 too: -1 gives day -1, which leaves 86399999 ms in the day,
  // 23:59:59.999.
  int64_t days = ms1970 >= 0 ? ms1970 / base::kMsPerDay : -((-ms1970 + base::kMsPerDay - 1) / base::kMsPerDay);
  int64_t inDay = ms1970 - days * base::kMsPerDay;
  int64_t year;
  unsigned month, day;
  base::CivilFromDays(days, &year, &month, &day);
  char text[96];  // room for any year the format could print, so nothing is cut
  std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lld", static_cast<long long>(year), month,
                day, static_cast<long long>(inDay / 3600000), static_cast<long long>(inDay / 60000 % 60),
                static_cast<long long>(inDay / 1000 % 60), static_cast<long long>(inDay % 1000));
  return text;
}

}  // namespace device
