// The power-off screen's painter.
#pragma once

#include <cstdint>

// The grey snapshot, the top bar with the small clock, the slider at the top and the Cancel
// button at the bottom, the layers at opacity `a`. The animation tick runs unless the slider
// is done; the result is that of the last drawing step.
bool DrawPowerOffScreen(uint8_t a);
