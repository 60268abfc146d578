// The small tests the press and release handlers ask of a touch: a tap (the finger stayed
// near its press point), how long it has been down, and the two arrows of a row's stepper.
// Boxes include their left and top edges and exclude the right and bottom ones.
#pragma once

#include <cstdint>

// |PressX - x| and |PressY - y| both below s(radius).
bool IsTap(int32_t x, int32_t y, int32_t radius);
// More than 100 ms (250 ms) since the press, in unsigned tick arithmetic.
bool HeldPast100();
bool HeldPast250();
// The stepper's minus arrow: from (stepperX, rowTop), half of stlrs.png wide and as tall.
bool HitMinusArrow(int32_t stepperX, int32_t rowTop, int32_t x, int32_t y);
// The plus arrow: the box of the same size whose right edge is stepperX + half of stlrL.png.
bool HitPlusArrow(int32_t stepperX, int32_t rowTop, int32_t x, int32_t y);
