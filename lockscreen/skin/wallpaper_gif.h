// The animated wallpaper: drawing the current GIF frame and moving the frame clock.
#pragma once

#include <cstdint>

// Clears the back buffer and draws the current GIF frame centred with `opacity` (0 to 32).
bool DrawGifFrame(uint8_t opacity);
// Moves the frame position on by the time since the last call: the file's delays when
// `GifSpeed` is 0 (a delay of 0 counts as 10 hundredths), else the speed factor, at most
// one step's worth of 60 ms per call; past the last frame it restarts with `GifEndless`
// and stays on the last frame without.
void AdvanceGifFrame();
