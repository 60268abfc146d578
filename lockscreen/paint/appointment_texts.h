// The texts of the appointment lines: for each `AppointmentEntry` record the watcher wrote
// (under `Software\Dovra\Kelo\Appointments\<i>`) a bold subject line and a time line under
// it, rendered into the line surfaces of `Panels` that the appointment lines draw.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "platform/time/time_conversion.h"

// The date text's size in characters, with its terminator.
inline constexpr int kAppointmentDateUnits = 50;
// Subject and location are read up to this many characters, with the terminator.
inline constexpr int kAppointmentTextUnits = 260;

// Rebuilds all lines from the records: the fade starts again at 0, the old surfaces go and
// lines 0 .. `ShowAppointment` - 1 are rendered (a missing record leaves its line empty).
void GetAP();
// The time line of record i. *allDay and *startsTomorrow are set when the record says so;
// nothing is rendered when StartTime, EndTime or AllDayEvent cannot be read.
void DrawAppointmentTime(int i, HFONT font, DATE today, DATE tomorrow, DATE dayAfter, BYTE* allDay,
                         BYTE* startsTomorrow);
// The subject line of record i (with the tomorrow prefix, and an all-day event's count).
void DrawAppointmentSubject(int i, HFONT font, BYTE allDay, BYTE startsTomorrow);
// The date of a local FILETIME with `AppointmentDateFormat`, or the user's short date.
void FormatAppointmentDate(const FILETIME* fileTime, WCHAR* out);
// The time of a local FILETIME with `AppointmentTimeFormat`, in lower case (as the date, at
// most kAppointmentDateUnits characters with the terminator).
void FormatAppointmentTime(const FILETIME* fileTime, WCHAR* out);
// The width of the box both lines are wrapped in.
int32_t GetAppointmentWidth();
