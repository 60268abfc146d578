// The theme page's three buttons under the finger: Save Theme and Load Theme while no theme
// job runs, the progress panel's Cancel while a save runs or the invalid-theme notice shows.
#pragma once

#include <cstdint>

// A press above BarTop on State_Theme while no dialog is open.
void PressThemePage(int32_t x, int32_t y);
// The release above BarTop on State_Theme while no dialog is open.
void ReleaseThemePage(int32_t x, int32_t y);
