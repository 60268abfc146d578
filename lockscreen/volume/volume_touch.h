// The finger on the volume controls: a press sets the touched segment's level, a move steps
// the level one segment towards the finger, and a move off the bars closes the control.
#pragma once

#include <cstdint>

// The level of a press on the ring control's system or ring bar, or the in-call bar;
// true when it was on a bar.
bool PressSystemBar(int32_t y);
bool PressRingBar(int32_t y);
bool PressInCallBar(int32_t y);
void TouchRingVolume(int32_t x, int32_t y);
void TouchInCallVolume(int32_t x, int32_t y);
