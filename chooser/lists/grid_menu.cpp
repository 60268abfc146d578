#include "chooser/lists/grid_menu.h"

#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/window/chooser_state.h"

namespace {

constexpr BYTE kFolderWallpaperChoice = 4;
constexpr BYTE kGridMenu = 6;

void Sort(bool byTime) {
  if (!ChooserLists.PictureList.empty()) {
    if (ChooserLists.SortByTime == byTime) {
      ChooserLists.SortAscending = !ChooserLists.SortAscending;
    } else {
      ChooserLists.SortByTime = byTime;
      ChooserLists.SortAscending = true;
    }
    LoadTN(true);
    RequestThumbnailPass();
  }
  // Not built yet: the sort labels rebuilt.
}

void CloseMenu() {
  // Not built yet: the menu's box sliding out.
  ChooserState.MenuState = 0;
  ChooserState.MenuOpen = 0;
}

}  // namespace

void RefreshGrid() {
  if (ChooserLists.PictureList.empty()) return;
  LoadTN(false);
  RequestThumbnailPass();
}

void GridMenuAction(int32_t item) {
  if (ChooserState.MenuState != kGridMenu) {
    // Not built yet: the viewer menu's items (the viewer).
    return;
  }
  switch (item) {
    case 0:
      // Not built yet: the choice's title drawn over the three buttons.
      ChooserState.MenuState = kFolderWallpaperChoice;
      ChooserState.MenuOpen = 0;
      return;
    case 1: Sort(false); CloseMenu(); return;
    case 2: Sort(true); CloseMenu(); return;
    case 3: RefreshGrid(); CloseMenu(); return;
    default: return;
  }
}
