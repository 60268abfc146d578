// The grid menu's commands: the wallpaper-folder choice, the two sorts and the refresh.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Whether the lock screen can cycle the folder: it holds a picture named *.jpg.
bool FolderHoldsJpg(const WCHAR* folder);
// The grid menu opened; "Set as Kelo Wallpaper Folder" is offered only for a folder whose
// pictures the lock screen can cycle (one that holds a .jpg).
void OpenGridMenu();
// Nothing while the grid has no pictures; else the pictures listed and sorted again.
void RefreshGrid();
// An item of the open menu. The viewer menu (MenuState 5): 0 the Portrait / Landscape choice
// for the picture, 1 the question whether to delete it. The grid menu (MenuState 6): the
// Portrait / Landscape choice for the folder (when offered), "Sort by Name" and "Sort by Time"
// (the key in force flips the direction, the other key is taken ascending; nothing changes
// while the grid has no pictures), Refresh.
void GridMenuAction(int32_t item);
