// Turning input from the screen's orientation to the layout's: when a program
// keeps a layout that differs from the way the screen is turned now, arrow keys and
// touch points are remapped before any handler sees them.
//
// Both take the program's two orientation codes (0, 1 = 90, 2 = 180, 4 = 270): the input
// angle, the screen's orientation as last seen, and the drawing angle, the orientation the
// layout was made for. With d = angle(drawing) - angle(input), taken modulo 360 into
// 0..359, the input is turned by d. A code other than 0, 1, 2 or 4 in either leaves the
// input as it is.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// VK_LEFT (37), VK_UP (38), VK_RIGHT (39) and VK_DOWN (40) move round by d / 90 places in
// that order (d 90: VK_LEFT becomes VK_UP); other keys stay.
void RotateArrowKey(WPARAM* key, int32_t inputAngle, int32_t drawingAngle);

// `width` and `height`: the screen size measured when the program started (the layout's
// size). A point of the screen as it is now maps into the layout's rectangle, edge pixels
// onto edge pixels:
//   d 0: (x, y)   d 90: (W - 1 - y, x)   d 180: (W - 1 - x, H - 1 - y)   d 270: (y, H - 1 - x)
void RotateTouchPoint(int32_t* x, int32_t* y, int32_t inputAngle, int32_t drawingAngle, int32_t width,
                      int32_t height);

// The angle of an orientation code in degrees; -1 for a code that is none of 0, 1, 2, 4.
int32_t OrientationDegrees(int32_t code);
