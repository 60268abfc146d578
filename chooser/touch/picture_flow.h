// The picture flow's touch handling: what the finger lands on in the folder list, the grid,
// the viewer and the zoom view (a menu item, a choice or question button, a strip button, a
// folder row, a thumbnail, a viewer-bar slot), highlighted at the press, and the action when
// it is lifted inside the same box: folders and pictures opened, the bars' buttons, the menus,
// the wallpaper choices and the deletion.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr BYTE kPictureWallpaperChoice = 2;
inline constexpr BYTE kFolderWallpaperChoice = 4;

void TouchDownBrowse(int32_t x, int32_t y);
void TouchUpBrowse(int32_t x, int32_t y);
// True when the point lies within t scaled pixels of the last release on both axes.
bool IsDoubleTap(int32_t x, int32_t y, int32_t t);
// The Portrait / Landscape choice prepared: the menu box back at its rest, the title white
// over the buttons and the two words on the left and middle buttons.
void DrawOrientationChoice(const WCHAR* title);
// A question's title, white and bold.
void RenderQuestionTitle(const WCHAR* title);
// The grid cell under a point: its column held below the column count (a point at the
// screen's right edge is in the last column), -1 above the first row.
int32_t GridCellAt(int32_t x, int32_t y);
