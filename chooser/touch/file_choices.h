// The registry values that carry a choice to the settings program and the lock screen (each a
// string under the configuration key), the two writers of the wallpaper choice, and the post
// that tells the settings program of a theme or a program chosen.
#pragma once

#include "platform/kernel/types.h"

// name = text; false (logged with DebugOn) when the key or the value cannot be written.
bool WriteChoice(const char16_t* name, const WCHAR* text);
// name = "" first, 100 ms later name = path, so that the value changes even when the same
// path is chosen again. False, and nothing written, when the key cannot be opened.
bool WriteWallpaperPath(const char16_t* name, const WCHAR* path);
// name = the current folder followed by a backslash (the root "\" as it is).
bool WriteWallpaperFolder(const char16_t* name);
// The message to the settings program's window, when it is there.
void PostToSettings(UINT msg);
