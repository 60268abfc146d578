// The wallpaper layer under the lock screen and the screens over it.
#pragma once

#include <cstdint>

// An animated wallpaper of two frames or more is the background (the album picture is not).
bool IsAnimatedWallpaper();
// The wallpaper with brightness bg (0 to 32), without the battery screen: the GIF's current
// frame, the album picture or the still picture.
void DrawWallpaperLayer(uint8_t bg);
// The wallpaper surface copied into the back buffer with brightness 0 to 32.
void CopyWallpaperDimmed(uint8_t brightness);
