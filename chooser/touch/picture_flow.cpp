// TouchDownBrowse marks what the finger lands on; TouchUpBrowse acts only when it is lifted
// inside the box it pressed (the window procedure clears every flag after the release).
#include "chooser/touch/picture_flow.h"

#include <algorithm>
#include <cstdlib>

#include "chooser/chrome/bar_boxes.h"
#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/texts/failure_message.h"
#include "chooser/touch/file_choices.h"
#include "chooser/touch/touch_shared.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/chooser_timers.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/window/screen_changes.h"
#include "chooser/zoom/wallpaper_choice.h"
#include "chooser/zoom/zoom_view.h"
#include "library/log_file.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/input/virtual_keys.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"

namespace {

// MenuState is one field shared by both touch flows, so this value must differ from 2 and 4 in
// this flow's header and from 8 to 11 in the file flow's.
constexpr BYTE kDeleteQuestion = 1;
constexpr int32_t kGridTop = 50;  // the grid's first row of cells below the screen's top, scaled
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(10, 10, 10);
constexpr COLORREF kLight = RGB(200, 200, 200);
constexpr WCHAR kDeletionFailed[] = u"Deletion Failed - %s";

ChooserStateValues& C() { return ChooserState; }
PressedFlags& P() { return ChooserState.Pressed; }
Display* D() { return &ChooserState.ChooserDisplay; }
bool DebugOn() { return ChooserState.DebugOn != 0; }
int32_t PictureCount() { return static_cast<int32_t>(ChooserLists.PictureList.size()); }
bool InViewer() { return C().ChooserMode == Viewer || C().ChooserMode == ZoomView; }

// ---- touch-down ----

// The thumbnail's box on the screen, for the highlight and the slide into the viewer.
void MarkThumbnail(int32_t n) {
  // At least one column is assumed, so that the remainder and the division below cannot divide by
  // zero. With 4 columns, cells of 100 and a scale of 1, picture 6 is in column 2 of row 1: left =
  // 1 + 200 = 201, top = 50 + 100 plus the scroll position.
  const int32_t cell = GridSizes.cell, columns = std::max<int32_t>(GridSizes.columns, 1);
  const int32_t left = S(1) + (n % columns) * cell;
  const int32_t top = S(kGridTop) + (n / columns) * cell + C().Scroll.position;
  const HighlightBox box{left, top, left + GridSizes.thumbnail, top + GridSizes.thumbnail};
  C().ItemHighlight = box;
  ChooserSelection = SelectionBox{box.left, box.top, box.right, box.bottom};
}

bool PressGrid(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  if (y >= ChooserLayout.bottomStripTop) return PressBottomStrip(x, y, true);
  // A press outside the grid forgets the old press point, so that a release is not measured from
  // an earlier touch.
  if (x < 0 || x >= c.ScreenWidth || y < TopBarHeight() || y >= ChooserLayout.bottomBarTop) {
    c.PressX = c.PressY = 0;
    return false;
  }
  if (y < c.Scroll.position + S(kGridTop)) return false;
  StartDrag(x, y);
  const int32_t n = GridCellAt(x, y);
  if (DebugOn()) LogPrintf(u"Pressed TN:%d (%d)", static_cast<int>(n), static_cast<int>(PictureCount()));
  if (n < 0 || n >= PictureCount()) return false;
  c.Drag.lastMoveTick = GetTickCount();
  P().item = 1;
  MarkThumbnail(n);
  return true;
}

// The viewer's and the zoom view's bars, while shown; elsewhere the finger drags the picture.
bool PressViewer(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  PressedFlags& p = P();
  const int32_t stripFoot = TopBarHeight() + ChooserSkin.captionHeight;
  if (c.BottomBarShown && (y <= stripFoot || y >= ChooserLayout.bottomStripTop)) {
    // Earlier marks are dropped first, so at most one button is marked. A touch on a bar that
    // misses its buttons returns false below and starts no drag either.
    p.back = p.menuButton = p.stripCancel = 0;
    p.zoomOut = p.zoomIn = p.previous = p.next = 0;
    p.leftButton = p.middleButton = p.rightButton = 0;
    if (y <= stripFoot) {
      if (InStripBack(Strip::Top, x, y)) p.back = 1;
      else if (InStripMenu(Strip::Top, x, y)) p.menuButton = 1;
      else if (InStripCancel(Strip::Top, x, y)) p.stripCancel = 1;
      else return false;
    } else {
      if (InViewerSlot(BarSlot::ZoomOut, x, y)) p.zoomOut = 1;
      else if (InViewerSlot(BarSlot::ZoomIn, x, y)) p.zoomIn = 1;
      else if (InViewerSlot(BarSlot::Previous, x, y)) p.previous = 1;
      else if (InViewerSlot(BarSlot::Next, x, y)) p.next = 1;
      else return false;
    }
    return true;
  }
  // The picture can be dragged sideways too, which StartDrag does not prepare for, so the drag
  // state is filled in here. Nothing is highlighted, hence no redraw.
  DragTracking& d = c.Drag;
  d.lastX = x;
  d.lastY = y;
  c.PenDown = 1;
  d.lastMoveTick = GetTickCount();
  d.accumulatedX = 0;
  d.accumulatedTimeX = 0;
  c.PressX = x;
  c.PressY = y;
  return false;
}

// ---- release ----

void ReleaseMenu(int32_t x, int32_t y) {
  if (!ReleaseMenuItem(x, y, GridMenuAction) && ReleaseMenuCancel(x, y)) ClosePopupMenu();
}

// After a written choice the chooser hides; a value that could not be written keeps it shown.
void Chosen(bool written) {
  // Cleared even when the write failed, so the choice closes in either case, unlike ChooseSound in
  // the file flow, which leaves its choice open.
  C().MenuState = 0;
  if (written) RequestHide();
}

void ReleaseWallpaperChoice(int32_t x, int32_t y) {
  PressedFlags& p = P();
  // The same three buttons serve both choices: a picture goes through SetWallpaper with a bitmap
  // name, while for a folder only its path is written. The left button sets Wallpaper and the
  // middle one WallpaperL, matching the Portrait and Landscape words that DrawOrientationChoice
  // puts on them.
  const bool picture = C().MenuState == kPictureWallpaperChoice;
  if (p.leftButton && InLeftButton(x, y)) {
    Chosen(picture ? SetWallpaper(u"qxvp.bmp", u"Wallpaper") : WriteWallpaperFolder(u"Wallpaper"));
  } else if (p.middleButton && InMiddleButton(x, y)) {
    Chosen(picture ? SetWallpaper(u"qxvl.bmp", u"WallpaperL") : WriteWallpaperFolder(u"WallpaperL"));
  } else if (p.rightButton && InRightButton(x, y)) {
    C().MenuState = 0;
  }
}

// Back from the grid: the folder list of the home folder slides in from the left.
void BackToFolderList() {
  ChooserStateValues& c = C();
  ClearAccumulated();
  c.Overscroll = 0;
  c.ChooserMode = FolderList;
  // Only a flag is raised; nothing here waits for the worker.
  ThumbnailWorker.stop = true;
  // Entering a row lengthened ListFolder, while HomeFolder still holds the folder it was entered
  // from: with \Pictures\Trip in ListFolder and \Pictures in HomeFolder, the list goes back to
  // \Pictures.
  wcscpy(ChooserPaths.ListFolder, ChooserPaths.HomeFolder);
  // The grid is drawn by a direct call, with ChooserMode already changed, and must be copied into
  // LeavingScreen before the slide starts.
  FillBackBuffer(D(), 0);
  DrawGridPage(c.Scroll.position);
  CopyBackBufferInto(&LeavingScreen);
  SlideInHomeFolderList();
}

void ReleaseBottomStrip(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  PressedFlags& p = P();
  if (p.back && InStripBack(Strip::Bottom, x, y)) {
    if (c.ChooserMode == ThumbnailGrid) BackToFolderList();
    else GoUpFolderList();
    p.leftButton = 0;
    c.MenuState = 0;
  } else if (p.menuButton && InStripMenu(Strip::Bottom, x, y)) {
    if (c.ChooserMode == ThumbnailGrid) OpenGridMenu();
  } else if (p.stripCancel && InStripCancel(Strip::Bottom, x, y)) {
    RequestHide();
  }
}

void ReleaseFolderList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  if (!IsTapAtPress(x, y, kTapRadius)) return;
  const int32_t topH = TopBarHeight();
  // The header opens the listed folder itself. Its press does not set PenDown, so this comes
  // before the PenDown test below.
  if (P().headerRow && y > topH && y < topH + S(28)) {
    wcscpy(ChooserPaths.HomeFolder, ChooserPaths.ListFolder);
    PrepareChooserScreen(&LeavingScreen);
    SlideToBrowse();
    return;
  }
  if (!c.PenDown || !PressedOver80ms() || y < c.Scroll.position + S(20)) return;
  // Must come before EnterFolderRow, which appends the row's entry to ListFolder; BackToFolderList
  // later restores the list from this copy.
  wcscpy(ChooserPaths.HomeFolder, ChooserPaths.ListFolder);
  const int32_t row = FolderRowAt(y);
  const int32_t folders = static_cast<int32_t>(ChooserLists.SubFolderList.size());
  if (DebugOn()) LogPrintf(u"pressed folder %d(%d)", static_cast<int>(row), static_cast<int>(folders));
  if (row < 0 || row >= folders) return;
  const bool arrow = x > c.ScreenWidth - S(kArrowWidth);
  PrepareChooserScreen(&LeavingScreen);
  EnterFolderRow(row);
  // ListFolder is the tapped folder by now. An arrow tap on a folder without subfolders falls
  // through and opens its pictures, as a tap on the name does.
  if (arrow && HasSubFolder(ChooserPaths.ListFolder)) {
    SlideInEnteredFolderList();
    return;
  }
  SlideToBrowse();
}

void ReleaseGrid(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  if (!IsTapAtPress(x, y, kTapRadius) || !PressedOver80ms() || y < c.Scroll.position + S(kGridTop)) return;
  const int32_t n = GridCellAt(x, y);
  if (DebugOn()) LogPrintf(u"Select TN:%d (%d)", static_cast<int>(n), static_cast<int>(PictureCount()));
  if (n < 0 || n >= PictureCount()) return;
  // Marked again because the grid may have scrolled since the press, and the slide into the viewer
  // starts from this box.
  MarkThumbnail(n);
  OpenPictureFromGrid(n);
}

// The viewer's zoom buttons act as the up and down keys: the first press starts the zoom, and
// later ones step it once the zoom view is shown.
void ZoomKey(WPARAM key) {
  if (C().ChooserMode == Viewer) StartZoom(key);
  else ZoomStep(key);
}

void ReleaseViewer(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  PressedFlags& p = P();
  // A release on a shown bar ends in its own branch whether or not it hit a button, so it does not
  // toggle the bars.
  if (c.BottomBarShown && y <= TopBarHeight() + ChooserSkin.captionHeight) {
    if (p.back && InStripBack(Strip::Top, x, y)) {
      p.back = 0;
      ReturnToGrid();
    } else if (p.menuButton && InStripMenu(Strip::Top, x, y)) {
      p.menuButton = 0;
      OpenPopupMenu(kViewerMenu);
    } else if (p.stripCancel && InStripCancel(Strip::Top, x, y)) {
      p.stripCancel = 0;
      RequestHide();
    }
    return;
  }
  if (c.BottomBarShown && y > ChooserLayout.bottomStripTop) {
    // Read before the picture changes, so that the test afterwards still tells the mode at the
    // release.
    const bool zoomView = c.ChooserMode == ZoomView;
    if (p.zoomOut && InViewerSlot(BarSlot::ZoomOut, x, y)) {
      p.zoomOut = 0;
      ZoomKey(VK_DOWN);
    } else if (p.zoomIn && InViewerSlot(BarSlot::ZoomIn, x, y)) {
      p.zoomIn = 0;
      ZoomKey(VK_UP);
    } else if (p.previous && InViewerSlot(BarSlot::Previous, x, y)) {
      p.previous = 0;
      ShowPreviousPicture(false, true);
      if (zoomView) LeaveZoom();
    } else if (p.next && InViewerSlot(BarSlot::Next, x, y)) {
      p.next = 0;
      ShowNextPicture(false, true);
      if (zoomView) LeaveZoom();
    }
    return;
  }
  // Both flags take one value derived from StatusBarShown, so they cannot drift apart: 1 and 0
  // both become 0. While the bottom bar is hidden the two tests above fail, so a tap at the top or
  // bottom edge toggles the bars as well.
  if (IsTapAtPress(x, y, kTapRadius) && PressedOver200ms()) {
    const BYTE shown = c.StatusBarShown ? 0 : 1;
    c.StatusBarShown = shown;
    c.BottomBarShown = shown;
  }
}

void ReleaseQuestion(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  PressedFlags& p = P();
  if (p.questionOk && InQuestionOk(x, y)) {
    // OK has an action only for the deletion; in another state it just closes the question.
    if (c.MenuState != kDeleteQuestion) {
      c.MenuState = 0;
      return;
    }
    DWORD error = 0;
    if (!DeletePicture(&error)) {
      c.MenuState = 0;
      ShowFailureMessage(kDeletionFailed, error);
    }
  } else if (p.questionCancel && InQuestionCancel(x, y)) {
    c.MenuState = 0;
  }
}

}  // namespace

int32_t GridCellAt(int32_t x, int32_t y) {
  const int32_t cell = GridSizes.cell, columns = GridSizes.columns;
  // Until the grid has a size there is no cell to find, and the divisions below would divide by
  // zero.
  if (cell <= 0 || columns <= 0) return -1;
  // The distance below the first row's top is checked before dividing, because -10 / 100 would
  // round to row 0.
  const int32_t below = y - C().Scroll.position - S(kGridTop);
  if (below < 0 || x < 0) return -1;
  // The last cell ends before the screen's right edge: a point past it is in the last column.
  const int32_t column = std::min(x / cell, columns - 1);
  return (below / cell) * columns + column;
}

bool IsDoubleTap(int32_t x, int32_t y, int32_t t) {
  const DragTracking& d = C().Drag;
  return std::abs(x - d.lastTapX) < S(t) && std::abs(y - d.lastTapY) < S(t);
}

void RenderQuestionTitle(const WCHAR* title) {
  RenderText(&ChooserChrome.titleLabel, D(), S(15), 700, kWhite, title, DT_LEFT | DT_TOP, 0, 0, 0, 0, 0, 0);
}

void DrawOrientationChoice(const WCHAR* title) {
  // This puts the popup menu away but does not set MenuState; until that holds one of the two
  // wallpaper choices, touches do not reach the buttons.
  ChooserChrome.menuTop = ChooserLayout.menuStartTop;
  C().MenuOpen = 0;
  // One font serves all three labels and is deleted after the last of them; the test covers a font
  // that could not be made.
  HFONT font = CreateTahomaFont(ChooserState.FontHeight, 700);
  RenderTextFont(&ChooserChrome.titleLabel, D(), font, kWhite, title, DT_LEFT | DT_TOP, 0, 0, 0, 0, 0, 0);
  RenderTextFont(&ChooserChrome.choiceLabels[0], D(), font, kDark, ChooserText(Text_Portrait), DT_LEFT | DT_TOP, 0, 0,
                 0, kLight, 0, 0);
  RenderTextFont(&ChooserChrome.choiceLabels[1], D(), font, kDark, ChooserText(Text_Landscape), DT_LEFT | DT_TOP, 0,
                 0, 0, kLight, 0, 0);
  if (font) DeleteObject(font);
}

// An open menu comes first, then MenuState, then the screen underneath. The order matches
// TouchUpBrowse, so that a release looks at the flags its press could set.
void TouchDownBrowse(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  bool redraw = false;
  if (c.MenuOpen) {
    redraw = PressMenu(x, y);
  } else if (c.MenuState == kPictureWallpaperChoice || c.MenuState == kFolderWallpaperChoice) {
    redraw = PressChoice(x, y);
  } else if (c.MenuState != 0) {
    redraw = PressQuestion(x, y);
  } else if (c.ChooserMode == FolderList) {
    redraw = y >= ChooserLayout.bottomStripTop ? PressBottomStrip(x, y, false) : PressFolderList(x, y);
  } else if (c.ChooserMode == ThumbnailGrid) {
    redraw = PressGrid(x, y);
  } else if (InViewer()) {
    redraw = PressViewer(x, y);
  }
  if (redraw) RedrawChooser();
}

void TouchUpBrowse(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  if (InMinimiseCorner(x, y)) {
    MinimiseFromCorner();
    return;
  }
  if (c.MenuOpen) {
    ReleaseMenu(x, y);
  } else if (c.MenuState == kPictureWallpaperChoice || c.MenuState == kFolderWallpaperChoice) {
    ReleaseWallpaperChoice(x, y);
  } else if (c.MenuState != 0) {
    ReleaseQuestion(x, y);
  } else if (c.ChooserMode == FolderList || c.ChooserMode == ThumbnailGrid) {
    // A release on the strip while the bar is hidden is swallowed, not passed to the list or the
    // grid.
    if (y >= ChooserLayout.bottomStripTop) {
      if (c.BottomBarShown) ReleaseBottomStrip(x, y);
    } else if (c.ChooserMode == FolderList) {
      ReleaseFolderList(x, y);
    } else {
      ReleaseGrid(x, y);
    }
  } else if (InViewer()) {
    ReleaseViewer(x, y);
  }
}
