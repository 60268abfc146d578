// The content side of a settings page's press and release: a press marks the item under the
// finger (its pressed part, the lit row) or starts a drag; a tap's release changes the item
// by its kind and runs its action (a picker, the password pad, the exceptions list, the sleep
// timer, a format or value chooser, the home page or the donation page).
#pragma once

#include <cstdint>

// A press above BarTop on State_Page while no dialog is open.
void PressPageItem(int32_t x, int32_t y);
// The release above BarTop on State_Page while no dialog is open.
void ReleasePageItem(int32_t x, int32_t y);
