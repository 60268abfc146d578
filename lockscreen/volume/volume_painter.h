// Painting the volume controls: their bars of 15 segments, labels and the profile buttons.
#pragma once

#include <cstdint>

// One bar of `segments` filled (0..15) at x from the bar top down; the y below the bar.
int32_t DrawVolumeBar(int32_t x, int32_t segments);
void PaintInCallVolume();
void PaintRingVolume();
