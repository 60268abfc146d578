// The freeze that holds a finished slider at its end, and the reset that brings it back to
// rest.
#pragma once

#include <cstdint>

// The slider freezes at `end`: the knob stands there, is no longer held, further moves are
// ignored until the slider reset, and the caption's glint stops.
void FreezeSlider(int32_t end);
// The slider reset: the knob back at rest with no momentum, the caption and its glint from
// the start, the slider no longer done.
void ResetSlider();
