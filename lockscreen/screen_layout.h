// The lock screen's table of screen positions; every painter and hit test reads it.
#pragma once

#include "platform/types.h"

struct ScreenLayoutValues {
  int32_t screenWidth;   // GetSystemMetrics at start-up
  int32_t screenHeight;
};

extern ScreenLayoutValues ScreenLayout;

// The display angle in degrees: the current input angle (touch and arrow keys), the
// drawing angle (layout and wallpaper) and the angle at start-up.
extern int32_t InputAngle;
extern int32_t DrawingAngle;
extern int32_t StartupAngle;
