// The picture chosen as the lock screen's wallpaper: in the viewer the picture file itself,
// in the zoom view the part of the picture the screen shows, cut out as shown (turned), saved
// as a 24-bit BMP in the install folder ("qxvp.bmp" portrait, "qxvl.bmp" landscape) and that
// file named by the value. An animated picture (a name ending in "f" or "F": a GIF) is never
// cut, so that it stays animated.
#pragma once

#include "platform/kernel/types.h"

// True when the value was written.
bool SetWallpaper(const WCHAR* fileName, const char16_t* valueName);
bool CropToWallpaper(const WCHAR* fileName, const char16_t* valueName);
// Whether a picture is kept whole as the wallpaper: its name ends in "f" in either case.
bool KeepsPictureWhole(const WCHAR* path);
