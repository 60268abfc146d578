// The two wallpaper names and the folders among them: the default pictures, the folder
// search that marks the current picture, its random start and the next-wallpaper step.
#pragma once

// Derives the folder state from the two names: an empty name becomes the skin's default
// picture, a folder name gets its trailing backslash and its search (with `WallpaperRandom`
// started at one of its first ten pictures).
void UpdateWallpaper();
// The next wallpaper (WM_NextWallpaper): only on the lock screen without a music title, only
// for the orientation in force and only when its name is a folder. Steps one picture on (1 to
// 10 with `WallpaperRandom`), wrapping to the first past the end, loads it and asks for a
// redraw. True when the wallpaper changed.
bool NextWallpaper();
// The wallpaper names changed (WM_WallpaperChanged): reads them again, derives their state,
// restarts the frame clock and loads the picture.
void ReloadWallpaperNames();
// Closes both folder searches (program exit).
void CloseWallpaperSearches();
