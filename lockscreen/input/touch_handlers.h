// The touch operations' grids and the actions they start, beside the operations LockWndProc
// calls (touch_and_keys.h): the pad's key grid, the counter icons' areas, the tapped
// counter's action and the clock tap's easing (ClockSkinExists is in clock_format.h).
#pragma once

#include <cstdint>

#include "platform/types.h"

// ---- the pad's key grid (PIN pad and emergency dialer) ----
// The key index under (x, y) on the 3 x 4 grid of pwkey.png cells whose bottom row lies at
// the layout's PIN key row, centred on the screen; -1 off the grid (its right and bottom
// borders included).
int PadKeyAt(int32_t x, int32_t y);

// ---- the counter icons ----
// The screen rectangle of counter `index`'s icon when the counter is shown (its count is
// above 0): the icons stand right to left from the first counter x, a counter of 0 takes no
// room. False for a counter that is not shown.
bool CounterIconArea(int index, int32_t* left, int32_t* top, int32_t* width, int32_t* height);
// The tapped counter icon (0..8): its slide-to-view action, a panel or a pop-up; a tap
// while an action is pending cancels it instead (the reminders icon always pops up).
void UnreadAction(int index);

// ---- the clock ----
// The clock block's lower edge moves half way to 28 units + the clock's height.
void EaseClockBlock();
