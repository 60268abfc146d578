// The lock screen's layout values.
#include "lockscreen/screen_layout.h"

ScreenLayoutValues ScreenLayout = {};
int32_t InputAngle = 0;
int32_t DrawingAngle = 0;
int32_t StartupAngle = 0;
