// The pop-up menus' labels and boxes: the items of the viewer, grid and sound menus rendered
// for the open menu, the two sort labels with the direction of the key in force, and where
// each item and the Cancel item lie while the box slides.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr BYTE kViewerMenu = 5;
inline constexpr BYTE kGridMenu = 6;
inline constexpr BYTE kSoundMenu = 7;

void BuildSortLabels();
// The open menu's item texts rendered, its item count and open top set (another state keeps
// the previous count).
void DrawMenuLabels();
// The open top: h - 15 - (count + 1) x (item height + 4), scaled; the extra slot is Cancel.
int32_t MenuOpenTop();
// Opens a pop-up menu: its state, its labels, the box at its rest top rising.
void OpenPopupMenu(BYTE state);
// The box sinks from here on; MenuState becomes 0 once it is back at its rest top.
void ClosePopupMenu();
// The boxes of item k and of the Cancel item at the box's current top.
int32_t MenuItemTop(int32_t k);
int32_t MenuCancelTop();
bool InMenuItem(int32_t k, int32_t x, int32_t y);
bool InMenuCancel(int32_t x, int32_t y);
