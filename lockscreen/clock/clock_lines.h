// The clock's text lines: the small clock of the top bar's centre (and of the pad, the
// dialer, the volume control and the power-off screen), the date line under the large clock,
// and the minute's follow-up (the next alarm's "in ..." and the top area). Each is formatted
// in the system locale and rendered only when its text changed.
#pragma once

#include "platform/kernel/types.h"

// The small clock in `TimeFormat`, 13 units at weight 400.
void UpdateSmallTime();
// A new minute (the 24-hour hours and minutes changed): with `ShowAlarm` the next-alarm line
// is formatted again and the top area follows it.
void UpdateMinute();
// A new date: the date line is rendered (unless a music title stands in its place), the
// weather is fetched again in a second, and with `ShowAppointment` (unless `quiet`) the
// watcher exports the appointments again.
void UpdateDate(BYTE quiet);
// The date line rendered again whatever it held (the music title gives it back).
void UpdateDateOnly();
// A music title of more than one blank stands in place of the date line.
bool IsMusicTitleOverDate();
