#include "chooser/lists/grid_menu.h"

#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"

namespace {

constexpr BYTE kDeleteQuestion = 1;
constexpr BYTE kPictureWallpaperChoice = 2;
constexpr BYTE kFolderWallpaperChoice = 4;

// The menu's box back at its start at once, the panel of `state` shown with `text` as its
// title, white and bold.
void OpenPanel(BYTE state, ChooserTextId text) {
  ChooserChrome.menuTop = ChooserLayout.menuStartTop;
  ChooserState.MenuOpen = 0;
  ChooserState.MenuState = state;
  RenderText(&ChooserChrome.titleLabel, &ChooserState.ChooserDisplay, ChooserState.FontHeight, 700, RGB(255, 255, 255),
             ChooserText(text), DT_LEFT | DT_TOP, 0, 0, 0, RGB(0, 0, 0), 0, 0);
}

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
  BuildSortLabels();
}

// The box slides out; the menu state ends once it is down.
void CloseMenu() { ClosePopupMenu(); }

}  // namespace

void RefreshGrid() {
  if (ChooserLists.PictureList.empty()) return;
  LoadTN(false);
  RequestThumbnailPass();
}

void GridMenuAction(int32_t item) {
  if (ChooserState.MenuState == kViewerMenu) {
    // The Portrait / Landscape choice for the viewed picture, or the question before it is
    // deleted.
    if (item == 0) OpenPanel(kPictureWallpaperChoice, Text_KeloWallpaper);
    else if (item == 1) OpenPanel(kDeleteQuestion, Text_Delete);
    return;
  }
  if (ChooserState.MenuState != kGridMenu) return;
  switch (item) {
    case 0: OpenPanel(kFolderWallpaperChoice, Text_KeloWallpaperFolder); return;
    case 1: Sort(false); CloseMenu(); return;
    case 2: Sort(true); CloseMenu(); return;
    case 3: RefreshGrid(); CloseMenu(); return;
    default: return;
  }
}
