// What the file flow's and the picture flow's touch handling share: the presses of the pop-up
// menu, of a choice's three buttons, of a question's two, of the bottom strip and of the
// folder list (its caption row and folder rows, the sub-folder arrow at a row's end), the
// minimising corner, the way up the folder list and a folder row entered.
#pragma once

#include <cstdint>

inline constexpr int32_t kTapRadius = 10;
inline constexpr int32_t kArrowWidth = 40;  // the sub-folder arrow at a folder row's end

// The row of the folder list under y.
int32_t FolderRowAt(int32_t y);
// A drag starts at the point, which is the press point.
void StartDrag(int32_t x, int32_t y);
// Each returns true when the screen is to be redrawn for a flag it set or cleared.
bool PressMenu(int32_t x, int32_t y);
bool PressChoice(int32_t x, int32_t y);
bool PressQuestion(int32_t x, int32_t y);
// Back, (withMenu) Menu, and Cancel of the bottom strip.
bool PressBottomStrip(int32_t x, int32_t y, bool withMenu);
bool PressFolderList(int32_t x, int32_t y);
// The top-right corner, 20 by 20 plain pixels: a release there minimises the chooser.
bool InMinimiseCorner(int32_t x, int32_t y);
void MinimiseFromCorner();
// The folder list of the list folder's parent slides in from the left.
void GoUpFolderList();
// The row's folder appended to the list folder ("\name" at the root is the entry itself).
void EnterFolderRow(int32_t row);
// The list folder's sub-folder list, entered a moment ago, slides in from the right over the
// screen kept in LeavingScreen.
void SlideInEnteredFolderList();
// The release of the pop-up menu: the pressed item's flag cleared and `action` run with its
// slot when the release is inside it (true), else false.
bool ReleaseMenuItem(int32_t x, int32_t y, void (*action)(int32_t slot));
// The menu's Cancel: its flag cleared; true when it was pressed and the release is inside it.
bool ReleaseMenuCancel(int32_t x, int32_t y);
