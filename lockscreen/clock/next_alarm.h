// The next-alarm line under the date: the system's next alarm (HKCU
// "System\State\Shell\Alarms" "Next", an 8-byte FILETIME of local time) as its time in
// `AppointmentTimeFormat`, lower case, followed by how far ahead it lies in the largest
// units present (" (in 1 day 2 hours)", " (in 2 hours 1 minute)", " (in 5 minutes)").
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// FILETIME units (100 ns).
inline constexpr int64_t kFileTimeMinute = 600000000LL;
inline constexpr int64_t kFileTimeHour = 60 * kFileTimeMinute;
inline constexpr int64_t kFileTimeDay = 24 * kFileTimeHour;

// Reads the next alarm and formats its line; without an alarm the line is released.
void UpdateNextAlarm();
// The line for the stored alarm and the time now; nothing without an alarm.
void FormatNextAlarm();
// The suffix for an alarm `ahead` FILETIME units from now, with the texts of lang.ini;
// empty for less than a minute or an alarm in the past. `suffix` holds kAlarmSuffixUnits.
void FormatAlarmSuffix(int64_t ahead, WCHAR* suffix);
