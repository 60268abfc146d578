// What the clock keeps between its ticks: the last texts it formatted (so that only a
// changed text is rendered or loaded again), the hand positions last loaded and the next
// alarm. The pictures and rendered lines themselves are the clock face's cells
// (skin/clock_face.h) and the panel surfaces' clock lines (paint/panel_surfaces.h). Owned
// by the window thread for the program's run.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr UINT kClockTextUnits = 20;      // the large and the small clock's texts
inline constexpr UINT kMinuteTextUnits = 10;     // the 24-hour hours and minutes
inline constexpr UINT kDateTextUnits = 50;       // the date line
inline constexpr UINT kAlarmTextUnits = 20;      // the next alarm's time
inline constexpr UINT kAlarmSuffixUnits = 260;   // " (in 1 day 2 hours)"
// A hand, the marker or the am/pm picture not loaded yet.
inline constexpr uint16_t kNoClockValue = 255;

struct ClockValues {
  WCHAR clockText[kClockTextUnits] = {};      // the large clock's last text; empty: draw every position
  uint16_t previousMinute = kNoClockValue;    // the minute hand's minute
  uint16_t previousHour = kNoClockValue;      // the marker's (or the am/pm picture's) hour
  uint16_t previousHourHand = kNoClockValue;  // the hour hand's position, 0 to 59
  WCHAR smallTimeText[kClockTextUnits] = {};  // the small clock's last text
  WCHAR minuteText[kMinuteTextUnits] = {};    // notices a new minute
  WCHAR dateText[kDateTextUnits] = {};        // the date line's last text
  uint64_t nextAlarmTime = 0;                 // the system's next alarm, a local FILETIME
  WCHAR nextAlarmText[kAlarmTextUnits] = {};  // its time, lower case; empty: no alarm
};

extern ClockValues Clock;
