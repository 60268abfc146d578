// The two number wheels of the sleep-timer screen: the hour wheel (rows 0 to 23, the left
// half of the screen) and the minute wheel (rows 0 to 59, the right half). A finger or a
// fling turns one; each comes to rest on a whole row a snap step per tick.
#pragma once

#include <cstdint>

inline constexpr int32_t kHourRows = 24;
inline constexpr int32_t kMinuteRows = 60;

// The offsets and the metrics are the sleep-timer page's (layout/special_pages.h): its loader
// sets them; the digit "0" of its glyphs gives the snap's height.

// The wheel under x: the minute wheel right of the screen's middle, else the hour wheel.
// Its offset moves by -delta and comes back at its ends like the list's (ScrollBy).
void ScrollWheelBy(int32_t x, int32_t delta);
// The offset moves by -delta, kept within half a row beyond either end.
void NudgeWheel(int32_t x, int32_t delta);
// One snap step towards a whole row.
void SnapHourWheel();
void SnapMinuteWheel();
// The row on a wheel's selection line, kept within the wheel's rows however far it turned
// (0-23 and 0-59), for the sleep timer's end.
int32_t SelectedHour();
int32_t SelectedMinute();
