// The sleep timer's screen under the finger: the Start button and the band of the two wheels.
#pragma once

#include <cstdint>

// A press above BarTop on State_Timer while no dialog is open: marks Start, or starts the
// wheels' drag in their band.
void PressTimerScreen(int32_t x, int32_t y);
// A tap released on the pressed Start: the timer is set and the watcher told, and the program
// ends; when it cannot be set, the screen goes back to its page.
void ReleaseTimerScreen(int32_t x, int32_t y);
