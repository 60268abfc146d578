// The display's angle taken into the chooser: the back-end turned, the layout and the grid
// sizes computed again for the turned screen.
#pragma once

// Reads the display angle; when it differs from the angle in force, takes it and lays the
// screens out again. True when it changed.
bool TakeDisplayAngle();
// WM_SIZE: ignored while a start is pending; a turn reloads the list shown for the new sides.
void OnChooserSize();
