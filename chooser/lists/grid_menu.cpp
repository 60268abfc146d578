#include "chooser/lists/grid_menu.h"

#include "chooser/chrome/menu_labels.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/window/chooser_state.h"

namespace {

constexpr BYTE kFolderWallpaperChoice = 4;

void Sort(bool byTime) {
  if (!ChooserLists.PictureList.empty()) {
    if (ChooserLists.SortByTime == byTime) {
      ChooserLists.SortAscending = !ChooserLists.SortAscending;
    } else {
      ChooserLists.SortByTime = byTime;
      ChooserLists.SortAscending = true;
    }
    LoadTN(true);
    // Not built yet: the thumbnail worker's draw event pulsed.
  }
  BuildSortLabels();
}

// The box slides out; the menu state ends once it is down.
void CloseMenu() { ClosePopupMenu(); }

}  // namespace

void RefreshGrid() {
  if (ChooserLists.PictureList.empty()) return;
  LoadTN(false);
  // Not built yet: the thumbnail worker's draw event pulsed.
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
