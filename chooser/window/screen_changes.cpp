/*
 * Loads a folder's list or grid, draws it off screen and slides it in over the screen that leaves.
 * ChooserMode, the folder paths and the scroll position are shared state, set before the loaders,
 * which take no folder argument. LeavingScreen has to hold the outgoing picture before a slide
 * starts.
 */
#include "chooser/window/screen_changes.h"

#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "library/display.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "platform/text/wide_strings.h"

namespace {

Display* D() { return &ChooserState.ChooserDisplay; }

void ClearDrag() {
  ClearAccumulated();
  ChooserState.PenDown = 0;
  ChooserState.Overscroll = 0;
}

}  // namespace

bool LoadGridOrSubFolders() {
  ChooserState.ChooserMode = ThumbnailGrid;
  ChooserState.Scroll.position = 0;
  LoadTN(false);
  // Thumbnails are requested only when the folder has pictures. An empty folder without
  // sub-folders returns false as well, so the caller shows an empty grid.
  if (!ChooserLists.PictureList.empty()) {
    RequestThumbnailPass();
    return false;
  }
  if (!HasSubFolder(ChooserPaths.CurrentFolder)) return false;
  if (ChooserState.DebugOn) LogPrintf(u"Revert to Browse %s", ChooserPaths.CurrentFolder);
  wcscpy(ChooserPaths.ListFolder, ChooserPaths.CurrentFolder);
  ChooserState.ChooserMode = FolderList;
  LoadFolderList();
  return true;
}

void SlideToBrowse() {
  if (ChooserState.DebugOn) LogPrintf(u"Slide to Browse %s", ChooserPaths.ListFolder);
  wcscpy(ChooserPaths.CurrentFolder, ChooserPaths.ListFolder);
  if (LoadGridOrSubFolders()) {
    PrepareChooserScreen(&EnteringScreen);
    SlideScreens(&LeavingScreen, &EnteringScreen, 0, 0, 0, 0, kSlideLeft, false, kSlideFrameMs, false);
  } else {
    // The grid page half a screen up enters; the worker, filling it, waits for the slide.
    std::lock_guard<std::mutex> hold(GridLock());
    // On a screen 800 high the page is taken at -400. The lock lasts to the end of this block, so
    // it covers the whole slide.
    SlideScreens(&LeavingScreen, &GridBackground, 0, 0, 0, -ChooserState.ScreenHeight / 2, kSlideLeft, false,
                 kSlideFrameMs, false);
  }
  ClearDrag();
}

void BrowseFileList() {
  // The outgoing list is captured first, while the mode and the current folder still belong to it.
  PrepareChooserScreen(&LeavingScreen);
  wcscpy(ChooserPaths.CurrentFolder, ChooserPaths.ListFolder);
  ChooserState.ChooserMode = FileList;
  OpenFileList();
  ChooserState.Scroll.position = 0;
  FillBackBuffer(D(), 0xFF);
  DrawFileList(0);
  CopyBackBufferInto(&EnteringScreen);
  SlideScreens(&LeavingScreen, &EnteringScreen, 0, 0, 0, 0, kSlideLeft, false, kSlideFrameMs, false);
  ClearDrag();
}

void SlideInHomeFolderList() {
  LoadFolderList();
  ChooserState.Scroll.position = 0;
  PrepareChooserScreen(&EnteringScreen);
  // For the slide to the right the entering surface is passed first, the reverse of the slides to
  // the left.
  SlideScreens(&EnteringScreen, &LeavingScreen, 0, 0, 0, 0, kSlideRight, false, kSlideFrameMs, false);
  ChooserState.StatusBarShown = 1;
  ChooserState.BottomBarShown = 1;
}

void ReturnToFolderList() {
  ClearDrag();
  ChooserState.ChooserMode = FolderList;
  wcscpy(ChooserPaths.ListFolder, ChooserPaths.HomeFolder);
  FillBackBuffer(D(), 0xFF);
  // The file list is drawn at its own scroll position, which SlideInHomeFolderList then sets to 0,
  // so the drawing has to come first.
  DrawFileList(ChooserState.Scroll.position);
  CopyBackBufferInto(&LeavingScreen);
  SlideInHomeFolderList();
  ReleaseSurface(&LeavingScreen, false);
  ChooserState.MenuState = 0;
  ChooserState.IndicatorOpacity = 0;
}
