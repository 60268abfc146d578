// Whether a touch has lasted long enough to count as a tap.
#pragma once

#include <cstdint>

// GetTickCount of the last touch-down, written by the touch handling when a finger goes down.
extern uint32_t PressTick;

// True when more than 50 ms (unsigned tick difference, so a wrapped tick counter still
// works) have passed since PressTick.
bool HasTouchSettled();
