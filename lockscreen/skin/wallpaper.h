// The wallpaper under the lock screen, in one record. `Wallpaper` (portrait) and
// `WallpaperL` (landscape) each name one picture (JPG, PNG, BMP, or an animated GIF) or a
// folder whose JPG pictures are shown one after the other; empty names give the skin's
// gfx\wallpaper.jpg and gfx\wallpaperL.jpg. The picture of the layout's orientation is
// loaded into one surface that the painters draw first: a still picture as a screen-sized
// copy centred on black, a GIF as all its frames side by side, drawn frame by frame on the
// frame clock.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// One orientation's name and, for a folder, its search: the open search marks the current
// picture, and the folder is walked in the order the search gives its files.
struct WallpaperSideValues {
  WCHAR* name;                 // the settings' `Wallpaper` or `WallpaperL` (260 units)
  bool cycling;                // the name is a folder with at least one JPG picture
  HANDLE search;               // the open "<folder>*.jpg" search, or INVALID_HANDLE_VALUE
  WCHAR currentFile[MAX_PATH];  // folder + file name of the current picture
};

struct WallpaperValues {
  WallpaperSideValues Portrait;
  WallpaperSideValues Landscape;
  Surface Picture;         // the loaded wallpaper
  uint32_t FrameCount;     // GIF frames; 0 for a still picture
  uint32_t FrameWidth;     // surface width / frame count; 0 for a still picture
  double FramePosition;    // 1-based position in the GIF; 1.0 at start
  uint32_t LastFrameTick;  // tick of the last frame advance
};

extern WallpaperValues Wallpapers;
