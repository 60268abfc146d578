// The daylight rule of the phone's time zone: the yearly day and hour daylight time begins
// and ends (the n-th weekday of a month, n 5 meaning the last) and the minutes it moves the
// clock by. The device publishes the rule packed into the system block; every program
// reads it to know the zone's current bias.
#pragma once

#include <cstdint>
#include <string>

namespace base {

struct ZoneTransition {
  unsigned month = 0;      // 1..12; 0: no rule
  unsigned week = 0;       // 1..4 the n-th, 5 the last
  unsigned dayOfWeek = 0;  // 0 Sunday .. 6 Saturday
  unsigned hour = 0;
  unsigned minute = 0;
};

struct ZoneRule {
  ZoneTransition daylightStart;  // in standard local time
  ZoneTransition standardStart;  // in daylight local time
  int32_t daylightBias = 0;      // minutes added to the bias in daylight time (-60 mostly); 0: no rule
  bool Present() const { return daylightBias != 0 && daylightStart.month != 0 && standardStart.month != 0; }
};

// One 32-bit word per transition, for the system block.
uint32_t PackTransition(const ZoneTransition& t);
ZoneTransition UnpackTransition(uint32_t packed);

// Whether a local time (milliseconds since 1 Jan 1601) lies in daylight time.
bool InDaylightTime(const ZoneRule& rule, int64_t localMs1601);

// "M.W.D[/HH[:MM]],M.W.D[/HH[:MM]][,BIAS]": daylight time from the first transition to the
// second (weekday D of week W of month M, at HH:MM), moving the clock by BIAS minutes (-60
// when not given). False with *error saying why.
bool ParseZoneRule(const std::string& text, ZoneRule* rule, std::string* error);

}  // namespace base
