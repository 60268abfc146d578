// What the lock screen's painters draw from the parts that prepare it: the clock's
// next-alarm line and small clock, the weather's positions and icon number, the caller
// screen's last-call time, the counters' badge texts, the music album background and the
// battery's power state. Each is filled by the part that owns its data; until then it is
// empty or 0 and the painters draw nothing for it.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "lockscreen/window/kept_values.h"
#include "platform/types.h"

// The next-alarm line's x (the line itself is NextAlarmSurface).
extern int32_t NextAlarmX;
// The small clock in the top bar's centre while the slider's action runs.
extern Surface SmallClockSurface;
// The weather: its text's x (the icon's x is WeatherIconX) and the icon number; 0 means
// that no weather is shown.
extern int32_t WeatherTextX;
extern int32_t WeatherIconNumber;
// The time of the last call, right of the last-call label.
extern Surface LastCallTimeSurface;
// The count of each unread counter rendered for its badge (DrawUnreadCount).
extern Surface UnreadCountText[kUnreadCounterCount];
// The music album picture is the background (the wallpaper surface holds it).
extern BYTE AlbumBackground;
// 0 on battery, 1 on external power, 2 on external power at 100 %.
extern BYTE BatteryPowerState;

// Renders counter n's count into its badge text; a count of 0 renders nothing.
void DrawUnreadCount(int n);
