// The glow of the skin (ppressed.png) centred over a pressed button, fading after release.
#pragma once

#include <cstdint>

#include "lockscreen/music/music_bar.h"

// Pressed: the glow starts at `alpha` over the button. Released: a glow over this same
// button drops by 7 per call and ends below 0; any other button's call does nothing. An
// active glow is drawn with SRCCOPY at its alpha.
void PaintPressedGlow(PressedGlowValues* glow, BYTE pressed, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t alpha);
