// The wallpaper's record: both names are the settings' own buffers.
#include "lockscreen/skin/wallpaper.h"

#include "lockscreen/settings/lock_settings.h"

WallpaperValues Wallpapers = {
    {LockSettings.Wallpaper, false, INVALID_HANDLE_VALUE, {}},
    {LockSettings.WallpaperL, false, INVALID_HANDLE_VALUE, {}},
    {},
    0,
    0,
    1.0,
    0,
};
