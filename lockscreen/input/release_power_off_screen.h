// Touch-up on the power-off screen.
#pragma once

// The held cancel button closes the screen; any other release gives it its full 20 s again.
void ReleasePowerOffScreen();
