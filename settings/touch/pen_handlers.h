// The pen's way through the settings program: the press that marks what is pressed and may
// start a drag, the moves, and the release's order (the fling decision first, then the
// release handlers, then the drag's end). Points come rotated into the drawing orientation.
#pragma once

#include <cstdint>

// Pen-down: the press point and time, then what the press lands on.
void CheckPress(int32_t x, int32_t y);
// Pen-up on the page, sleep-timer and theme screens: the dialog, the bottom bar or the
// screen's content.
void CheckPageRelease(int32_t x, int32_t y);
// Pen-up on the main list and the language and exceptions lists.
void CheckRelease(int32_t x, int32_t y);
// Pen-up, in the window procedure's order.
void OnPenUp(int32_t x, int32_t y);
