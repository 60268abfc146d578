// The finger on the chooser's screens: the press, the kinetic drag tracking of the moves, the
// release's fling decision and spring-back from beyond a list's end, the frame's fling step
// and the scroll of the list or grid shown.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The pen's point from lParam, turned to the logical orientation.
void TouchPoint(LPARAM lParam, int32_t* x, int32_t* y);
void OnChooserButtonDown(int32_t x, int32_t y);
void OnChooserMouseMove(int32_t x, int32_t y);
void OnChooserButtonUp(int32_t x, int32_t y);
// Timer 1029's fling of the lists and the grid while the pen is up.
void FlingStep();
// Both accumulated distances and times cleared.
void ClearAccumulated();
// Scrolls the folder list, the grid or the file list by delta pixels.
void ScrollList(int32_t delta);
// True when the point lies within t scaled pixels of the press point on both axes.
bool IsTapAtPress(int32_t x, int32_t y, int32_t t);
// True when more than 80 (200) ms passed since the touch-down.
bool PressedOver80ms();
bool PressedOver200ms();
