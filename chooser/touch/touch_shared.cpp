/*
 * Holds the press and release steps that both touch flows share. A press function marks the box
 * under the finger in the Pressed flags and returns whether to redraw; a menu release acts only
 * when its mark is set and the finger is still inside. Folder moves keep a fixed order: the old
 * screen is drawn, the path changed, the list loaded, then the new screen drawn and slid in.
 * SlideInEnteredFolderList does only the later half, so its caller must first fill LeavingScreen
 * and call EnterFolderRow.
 */
#include "chooser/touch/touch_shared.h"

#include "chooser/chrome/bar_boxes.h"
#include "chooser/chrome/chrome_state.h"
#include "chooser/chrome/menu_labels.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paint/list_screens.h"
#include "chooser/paint/transitions.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/paths/path_parts.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "library/display.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

ChooserStateValues& C() { return ChooserState; }
PressedFlags& P() { return ChooserState.Pressed; }
Display* D() { return &ChooserState.ChooserDisplay; }

}  // namespace

int32_t FolderRowAt(int32_t y) {
  // With the top bar and caption together 50 high, rows of 40 and a scroll position of -80, y = 60
  // is row (60 - 50 + 80) / 40 = 2.
  return (y - TopBarHeight() - ChooserSkin.captionHeight - C().Scroll.position) / RowHeight();
}

void StartDrag(int32_t x, int32_t y) {
  DragTracking& d = C().Drag;
  d.accumulatedY = 0;
  d.accumulatedTimeY = 0;
  C().PenDown = 1;
  d.lastY = y;
  C().PressX = x;
  C().PressY = y;
}

bool PressMenu(int32_t x, int32_t y) {
  PressedFlags& p = P();
  bool set = false;
  for (int32_t k = 0; k < kMenuItemSlots; ++k) {
    p.menuItem[k] = 0;
    // Only the first item that holds the point is marked; slots from itemCount on are cleared but
    // not tested.
    if (!set && k < ChooserChrome.itemCount && InMenuItem(k, x, y)) p.menuItem[k] = set = true;
  }
  p.menuCancel = 0;
  if (!set && InMenuCancel(x, y)) p.menuCancel = set = true;
  return set;
}

bool PressChoice(int32_t x, int32_t y) {
  PressedFlags& p = P();
  p.leftButton = p.middleButton = p.rightButton = 0;
  if (InLeftButton(x, y)) p.leftButton = 1;
  else if (InMiddleButton(x, y)) p.middleButton = 1;
  else if (InRightButton(x, y)) p.rightButton = 1;
  // True even when no button was hit, so that a mark just cleared is redrawn too.
  return true;
}

bool PressQuestion(int32_t x, int32_t y) {
  PressedFlags& p = P();
  p.questionOk = p.questionCancel = 0;
  if (InQuestionOk(x, y)) p.questionOk = 1;
  else if (InQuestionCancel(x, y)) p.questionCancel = 1;
  return true;
}

bool PressBottomStrip(int32_t x, int32_t y, bool withMenu) {
  PressedFlags& p = P();
  p.back = p.menuButton = p.stripCancel = 0;
  if (InStripBack(Strip::Bottom, x, y)) p.back = 1;
  else if (withMenu && InStripMenu(Strip::Bottom, x, y)) p.menuButton = 1;
  else if (InStripCancel(Strip::Bottom, x, y)) p.stripCancel = 1;
  return true;
}

bool PressFolderList(int32_t x, int32_t y) {
  ChooserStateValues& c = C();
  const int32_t w = c.ScreenWidth;
  const int32_t topH = TopBarHeight(), capH = ChooserSkin.captionHeight;
  if (x < 0 || x >= w || y < topH || y >= ChooserLayout.bottomBarTop) {
    c.PressX = c.PressY = 0;
    return false;
  }
  if (y < c.Scroll.position + S(20)) return false;
  if (y < topH + capH) {
    // No drag starts from the header, so the release has to go by headerRow and not by PenDown.
    P().headerRow = 1;
    c.RowHighlight = HighlightBox{0, topH + S(5), w, topH + S(28)};
    c.PressX = x;
    c.PressY = y;
    return true;
  }
  StartDrag(x, y);
  const int32_t row = FolderRowAt(y);
  if (row < 0 || row >= static_cast<int32_t>(ChooserLists.SubFolderList.size())) return false;
  c.Drag.lastMoveTick = GetTickCount();
  // The arrow gets no highlight, but its drag has already started, so the release can still act on
  // it.
  if (x >= w - S(kArrowWidth)) return false;
  P().folderRow = 1;
  const int32_t top = row * RowHeight() + topH + capH + c.Scroll.position;
  c.RowHighlight = HighlightBox{S(5), top, w - S(10) - ChooserSkin.subButton.width, top + RowHeight()};
  return true;
}

bool InMinimiseCorner(int32_t x, int32_t y) { return y < 20 && x > C().ScreenWidth - 20; }

void MinimiseFromCorner() {
  FadeOutScreen(D(), S(2));
  SuspendDisplay(D());
  ShowWindow(C().MainWindow, SW_MINIMIZE);
}

void GoUpFolderList() {
  ChooserStateValues& c = C();
  ClearAccumulated();
  c.Overscroll = 0;
  WCHAR parent[MAX_PATH] = {};
  GetParentFolder(ChooserPaths.ListFolder, parent, MAX_PATH);
  // The old list is captured while ListFolder still names it; the parent waits in its own buffer
  // until then.
  PrepareChooserScreen(&LeavingScreen);
  wcscpy(ChooserPaths.ListFolder, parent);
  LoadFolderList();
  c.Scroll.position = 0;
  PrepareChooserScreen(&EnteringScreen);
  SlideScreens(&EnteringScreen, &LeavingScreen, 0, 0, 0, 0, kSlideRight, false, kSlideFrameMs, false);
}

void SlideInEnteredFolderList() {
  LoadFolderList();
  C().Scroll.position = 0;
  PrepareChooserScreen(&EnteringScreen);
  SlideScreens(&LeavingScreen, &EnteringScreen, 0, 0, 0, 0, kSlideLeft, false, kSlideFrameMs, false);
  ClearAccumulated();
}

bool ReleaseMenuItem(int32_t x, int32_t y, void (*action)(int32_t slot)) {
  PressedFlags& p = P();
  for (int32_t k = 0; k < kMenuItemSlots; ++k) {
    if (!p.menuItem[k]) continue;
    // Cleared before the action runs, and even when the finger has left the box, so a press is
    // used only once.
    p.menuItem[k] = 0;
    if (InMenuItem(k, x, y)) {
      action(k);
      return true;
    }
  }
  return false;
}

bool ReleaseMenuCancel(int32_t x, int32_t y) {
  PressedFlags& p = P();
  if (!p.menuCancel) return false;
  p.menuCancel = 0;
  return InMenuCancel(x, y);
}

void EnterFolderRow(int32_t row) {
  const std::u16string& entry = ChooserLists.SubFolderList[static_cast<size_t>(row)].path;
  WCHAR* list = ChooserPaths.ListFolder;
  // Entries carry their leading backslash: \Music plus \Rock gives \Music\Rock. At the root the
  // entry replaces the lone backslash, which would otherwise be doubled.
  const bool root = list[0] == u'\\' && list[1] == 0;
  const size_t base = root ? 0 : wcslen(list);
  // A path that would not fit with its terminator leaves ListFolder as it was.
  if (base + entry.size() >= MAX_PATH) return;
  wcscpy(list + base, entry.c_str());
}
