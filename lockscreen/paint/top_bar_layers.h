// The top bar's band, battery outline and centre.
#pragma once

#include <cstdint>

// The topmost black band (TopmostCurtain) with opacity o and the battery outline.
void DrawTopCurtain(uint8_t o);
// The small clock while the slider's action runs, else the top bar's centre mark.
void DrawTopBarCentre();
