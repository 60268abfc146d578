// The grid menu's commands: the wallpaper-folder choice, the two sorts and the refresh.
#pragma once

#include <cstdint>

// Nothing while the grid has no pictures; else the pictures listed and sorted again.
void RefreshGrid();
// An item of the grid menu (MenuState 6): 0 opens the Portrait / Landscape choice for the
// folder; 1 "Sort by Name" and 2 "Sort by Time": the key in force flips the direction, the
// other key is taken ascending (nothing changes while the grid has no pictures); 3 refreshes.
void GridMenuAction(int32_t item);
