// Loading the wallpaper of the layout's orientation.
#pragma once

#include "platform/kernel/types.h"

// Loads the picture of the layout's orientation into the wallpaper's surface; a file that
// does not exist leaves it empty. The result of the load.
bool LoadWallpaper();
// `name` as a screen-sized picture: scaled to the screen's longer side when it is larger,
// centred on black. The back buffer is the scratch space.
bool DrawStillWallpaper(const WCHAR* name);
