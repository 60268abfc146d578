// How a frame of the settings program is put together: the screen of the current state,
// the full frame the tick presents, and the paced frames of the start-up slide-in.
#pragma once

#include <cstdint>

// The screen of UiState at the slide offset x and the opacity.
void DrawState(int32_t x, uint8_t opacity);
// One complete frame, presented: the state's screen, the bottom bar (or the dialog over the
// darkened screen), the about line.
void RedrawAll();
// One paced frame of the slide-in: the move added to the scroll offset, the frame drawn at
// the opacity and presented, then a wait until at least 50 ms have passed since it began.
void DrawSlideInFrame(int32_t move, uint8_t opacity);
