// The wallpaper under the lock screen. `Wallpaper` (portrait) and `WallpaperL`
// (landscape) each name one picture (JPG, PNG, BMP, or an animated GIF) or a folder whose
// JPG pictures are shown one after the other; empty names give the skin's gfx\wallpaper.jpg
// and gfx\wallpaperL.jpg. The picture of the layout's orientation is loaded into one
// surface that the painters draw first: a still picture as a screen-sized copy centred on
// black, a GIF as all its frames side by side, drawn frame by frame on the frame clock.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/types.h"

// One orientation's name and, for a folder, its search: the open search marks the current
// picture, and the folder is walked in the order the search gives its files.
struct WallpaperSideValues {
  WCHAR* name;                 // the settings' `Wallpaper` or `WallpaperL` (260 units)
  bool cycling;                // the name is a folder with at least one JPG picture
  HANDLE search;               // the open "<folder>*.jpg" search, or INVALID_HANDLE_VALUE
  WCHAR currentFile[MAX_PATH];  // folder + file name of the current picture
};

extern WallpaperSideValues PortraitWallpaper;
extern WallpaperSideValues LandscapeWallpaper;

extern Surface WallpaperSurface;
extern uint32_t WallpaperFrameCount;    // GIF frames; 0 for a still picture
extern uint32_t WallpaperFrameWidth;    // surface width / frame count; 0 for a still picture
extern double WallpaperFramePosition;   // 1-based position in the GIF; 1.0 at start
extern uint32_t WallpaperLastFrameTick;  // tick of the last frame advance

// Derives the folder state from the two names: an empty name becomes the skin's default
// picture, a folder name gets its trailing backslash and its search (with `WallpaperRandom`
// started at one of its first ten pictures).
void UpdateWallpaper();
// Loads the picture of the layout's orientation into WallpaperSurface; a file that does not
// exist leaves it empty. The result of the load.
bool LoadWallpaper();
// `name` as a screen-sized picture: scaled to the screen's longer side when it is larger,
// centred on black. The back buffer is the scratch space.
bool DrawStillWallpaper(const WCHAR* name);
// Clears the back buffer and draws the current GIF frame centred with `opacity` (0 to 32).
bool DrawGifFrame(uint8_t opacity);
// Moves the frame position on by the time since the last call: the file's delays when
// `GifSpeed` is 0 (a delay of 0 counts as 10 hundredths), else the speed factor, at most
// one step's worth of 60 ms per call; past the last frame it restarts with `GifEndless`
// and stays on the last frame without.
void AdvanceGifFrame();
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
