// The hit areas the touch operations share: the pad's key grid and the counter icons.
#pragma once

#include <cstdint>

// The key index under (x, y) on the 3 x 4 grid of pwkey.png cells whose bottom row lies at
// the layout's PIN key row, centred on the screen; -1 off the grid (its right and bottom
// borders included).
int PadKeyAt(int32_t x, int32_t y);
// The emergency dialer's buttons at the slider row, tested at the current touch point: Call
// at the track's x and Cancel mirrored to the right, each one buttons.png cell wide; End at
// the track's x, half the wide image wide (as drawn); each as tall as its picture. The
// backspace key's area: from its origin, pwback.png wide and three times its height tall.
bool IsInCallButton();
bool IsInCancelButton();
bool IsInEndButton();
bool IsInBackspaceKey();
// The screen rectangle of counter `index`'s icon when the counter is shown (its count is
// above 0): the icons stand right to left from the first counter x, a counter of 0 takes no
// room. False for a counter that is not shown.
bool CounterIconArea(int index, int32_t* left, int32_t* top, int32_t* width, int32_t* height);
