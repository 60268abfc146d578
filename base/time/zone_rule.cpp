// The daylight rule: packing, the yearly transitions and its text form.
#include "base/time/zone_rule.h"

#include <cstdio>
#include <cstdlib>

#include "base/time/calendar.h"

namespace base {
namespace {

// The local time of a transition in a year, in milliseconds since 1 Jan 1601.
int64_t TransitionMs(const ZoneTransition& t, int64_t year) {
  int64_t first = DaysFromCivil(year, t.month, 1);
  unsigned firstWeekday = DayOfWeek(first);
  // The remainder is the number of days from the 1st to the first such weekday; the added 7 keeps
  // the unsigned difference from wrapping. For 3.5.0 in 2021, 1 March is a Monday, so the first
  // Sunday is the 7th, week 5 lands on "35 March", and one step back gives the 28th.
  int64_t day = first + (7 + t.dayOfWeek - firstWeekday) % 7 + 7 * (t.week - 1);
  int64_t last = first + DaysInMonth(year, t.month) - 1;
  while (day > last) day -= 7;  // week 5: the last such weekday
  return (day * kMsPerDay + kMs1601To1970) + (t.hour * 60 + t.minute) * 60000LL;
}

// Stops after four digits, so the value cannot overflow; a fifth digit is left in place and fails
// the caller's next separator check.
bool ParseNumber(const std::string& text, size_t* at, unsigned* out) {
  size_t start = *at;
  unsigned value = 0;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 4)
    value = value * 10 + static_cast<unsigned>(text[(*at)++] - '0');
  *out = value;
  return *at > start;
}

bool ParseTransition(const std::string& text, size_t* at, ZoneTransition* t) {
  if (!ParseNumber(text, at, &t->month) || *at >= text.size() || text[(*at)++] != '.') return false;
  if (!ParseNumber(text, at, &t->week) || *at >= text.size() || text[(*at)++] != '.') return false;
  if (!ParseNumber(text, at, &t->dayOfWeek)) return false;
  // Without "/HH" the transition is at 02:00.
  t->hour = 2;
  t->minute = 0;
  if (*at < text.size() && text[*at] == '/') {
    ++*at;
    if (!ParseNumber(text, at, &t->hour)) return false;
    if (*at < text.size() && text[*at] == ':') {
      ++*at;
      if (!ParseNumber(text, at, &t->minute)) return false;
    }
  }
  // The month check also keeps DaysInMonth's table index in range when TransitionMs uses the rule.
  return t->month >= 1 && t->month <= 12 && t->week >= 1 && t->week <= 5 && t->dayOfWeek <= 6 && t->hour < 24 &&
         t->minute < 60;
}

}  // namespace

// 3.5.0/2 packs to 0x03500200. UnpackTransition mirrors these shifts and masks, so the two must
// change together.
uint32_t PackTransition(const ZoneTransition& t) {
  return (t.month & 0xF) << 24 | (t.week & 0x7) << 20 | (t.dayOfWeek & 0x7) << 16 | (t.hour & 0x1F) << 8 |
         (t.minute & 0x3F);
}

ZoneTransition UnpackTransition(uint32_t packed) {
  return ZoneTransition{packed >> 24 & 0xF, packed >> 20 & 0x7, packed >> 16 & 0x7, packed >> 8 & 0x1F, packed & 0x3F};
}

bool InDaylightTime(const ZoneRule& rule, int64_t localMs1601) {
  if (!rule.Present()) return false;
  int64_t year;
  unsigned month, day;
  CivilFromDays((localMs1601 - kMs1601To1970) / kMsPerDay, &year, &month, &day);
  // Each transition is compared in the local time in force just before it, so no bias is applied
  // here. With a start in October and an end in April, January passes as before the end, and July
  // fails both tests.
  int64_t start = TransitionMs(rule.daylightStart, year), end = TransitionMs(rule.standardStart, year);
  // South of the equator daylight time spans the turn of the year.
  return start < end ? localMs1601 >= start && localMs1601 < end : localMs1601 >= start || localMs1601 < end;
}

bool ParseZoneRule(const std::string& text, ZoneRule* rule, std::string* error) {
  // Parsed into a local, so *rule stays untouched on failure.
  ZoneRule parsed;
  size_t at = 0;
  bool ok = ParseTransition(text, &at, &parsed.daylightStart) && at < text.size() && text[at++] == ',' &&
            ParseTransition(text, &at, &parsed.standardStart);
  parsed.daylightBias = -60;
  if (ok && at < text.size()) {
    char* end = nullptr;
    long bias = text[at] == ',' ? std::strtol(text.c_str() + at + 1, &end, 10) : 0;
    // The number must run to the end of the text, and a comma with no digits after it leaves end
    // where it began. Zero is refused because Present() takes it as no rule.
    ok = text[at] == ',' && end && *end == '\0' && end != text.c_str() + at + 1 && bias != 0 && bias >= -720 &&
         bias <= 720;
    parsed.daylightBias = static_cast<int32_t>(bias);
  }
  if (!ok) {
    *error = "RULE is MONTH.WEEK.DAY[/HH[:MM]],MONTH.WEEK.DAY[/HH[:MM]][,BIAS] (WEEK 1-5, 5 the last; DAY 0 Sunday"
             " to 6; BIAS in minutes, -60 when not given), e.g. 3.5.0/2,10.5.0/3";
    return false;
  }
  *rule = parsed;
  return true;
}

}  // namespace base
