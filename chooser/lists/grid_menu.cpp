/*
 * Turns a tapped item of the viewer or grid menu into its command, chosen by MenuState.
 * OpenGridMenu first tests the current folder for .jpg files and stores the answer, which later
 * decides how GridMenuAction numbers the items. Sorting and refreshing both go through LoadTN and
 * then ask for a new thumbnail pass.
 */
#include "chooser/lists/grid_menu.h"

#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/touch/picture_flow.h"
#include "chooser/window/chooser_state.h"
#include "platform/files/files.h"
#include "platform/text/format.h"

namespace {

constexpr BYTE kDeleteQuestion = 1;

// The grid menu's commands in their order; the first is left out for a folder the lock
// screen cannot cycle.
enum class GridCommand : int32_t { WallpaperFolder = 0, SortByName = 1, SortByTime = 2, Refresh = 3 };

// The sort state must be set before LoadTN, which sorts by it; passing true reorders the pictures
// already held without reading the folder. From time descending, Sort(false) gives name ascending,
// and a second Sort(false) name descending.
void Sort(bool byTime) {
  if (!ChooserLists.PictureList.empty()) {
    if (ChooserLists.SortByTime == byTime) {
      ChooserLists.SortAscending = !ChooserLists.SortAscending;
    } else {
      ChooserLists.SortByTime = byTime;
      ChooserLists.SortAscending = true;
    }
    LoadTN(true);
    // LoadTN stops the running thumbnail pass, so a new one has to be requested after it.
    RequestThumbnailPass();
  }
  BuildSortLabels();
}

void ViewerMenuAction(int32_t item) {
  if (item == 0) {
    DrawOrientationChoice(ChooserText(Text_KeloWallpaper));
    ChooserState.MenuState = kPictureWallpaperChoice;
  } else if (item == 1) {
    // The box goes back to its rest at once: the question stands on the bar.
    ChooserChrome.menuTop = ChooserLayout.menuStartTop;
    ChooserState.MenuOpen = 0;
    ChooserState.MenuState = kDeleteQuestion;
    RenderQuestionTitle(ChooserText(Text_Delete));
  }
}

}  // namespace

bool FolderHoldsJpg(const WCHAR* folder) {
  WCHAR pattern[MAX_PATH] = {};
  const size_t n = wcslen(folder);
  const bool endsInBackslash = n > 0 && folder[n - 1] == u'\\';
  if (_snwprintf(pattern, MAX_PATH, endsInBackslash ? u"%s*.jpg" : u"%s\\*.jpg", folder) < 0) return false;
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  return true;
}

void OpenGridMenu() {
  ChooserLists.OffersWallpaperFolder = FolderHoldsJpg(ChooserPaths.CurrentFolder) ? 1 : 0;
  OpenPopupMenu(kGridMenu);
}

void RefreshGrid() {
  if (ChooserLists.PictureList.empty()) return;
  LoadTN(false);
  RequestThumbnailPass();
}

void GridMenuAction(int32_t item) {
  if (ChooserState.MenuState == kViewerMenu) {
    ViewerMenuAction(item);
    return;
  }
  if (ChooserState.MenuState != kGridMenu) return;
  // Without the wallpaper item the rest move up one place, so item 0 becomes command 1,
  // SortByName. Item 3 then becomes 4, which no case handles.
  const auto command = static_cast<GridCommand>(ChooserLists.OffersWallpaperFolder ? item : item + 1);
  switch (command) {
    // The menu is not closed here, unlike after the other commands: MenuState moves on to the
    // orientation choice.
    case GridCommand::WallpaperFolder:
      DrawOrientationChoice(ChooserText(Text_KeloWallpaperFolder));
      ChooserState.MenuState = kFolderWallpaperChoice;
      return;
    case GridCommand::SortByName: Sort(false); ClosePopupMenu(); return;
    case GridCommand::SortByTime: Sort(true); ClosePopupMenu(); return;
    case GridCommand::Refresh: RefreshGrid(); ClosePopupMenu(); return;
    default: return;
  }
}
