// The bottom bar with its four buttons, or the confirm dialog in its place, and the about
// line that scrolls once per run along the screen's foot.
#pragma once

#include <cstdint>

void DrawBottomBar(int32_t x, uint8_t opacity);
// The about line: it waits, moves left until only its web address is left, and stays.
void DrawAboutTicker();
// The ticker's step for `elapsed` milliseconds since its last one: elapsed / 120 x s(1) up
// to 60 ms, s(1) / 2 whole pixels after a longer pause (0 on a normal screen).
double TickerStep(uint32_t elapsed);
