// The viewer opened on a picture of the grid, paged to its neighbours (one new neighbour
// decoded after each step), left again for the grid, and found again after the list changed.
#include <algorithm>

#include "chooser/chrome/chrome_state.h"
#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/chooser_lists.h"
#include "chooser/paint/transitions.h"
#include "chooser/picture/picture_ops.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/window/chooser_state.h"
#include "chooser/window/drag_tracking.h"
#include "chooser/zoom/zoom_view.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "library/wait_cursor.h"
#include "platform/gdi/text.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

constexpr UINT kFirstTouchMessage = WM_MOUSEMOVE;
constexpr UINT kLastTouchMessage = WM_MOUSEWHEEL;
constexpr DWORD kHeldArrowMs = 500;

int32_t PictureCount() { return static_cast<int32_t>(ChooserLists.PictureList.size()); }

// The label is drawn from CurrentPath, so callers set that first and call this after every change
// of picture.
void RenderPathLabel() {
  RenderText(&ChooserChrome.pathLabel, &ChooserState.ChooserDisplay, S(12), 400, RGB(255, 255, 255),
             ViewerState.CurrentPath.c_str(), DT_LEFT | DT_TOP, 0, 0, 0, RGB(0, 0, 0), 0, 0);
}

// The grid page beside a viewer slot: the page is shared with the thumbnail worker, which
// waits with its next cell until the slide is over.
void SlideWithGridPage(int32_t slot, int direction, bool moveSelection) {
  // The mutex is not recursive, so no caller may hold GridLock already; DeletePicture calls
  // ReturnToGrid outside its locked blocks for that reason.
  std::lock_guard<std::mutex> hold(GridLock());
  // The scroll position counts from the middle of the screen, so half the height is taken off to
  // get the page's top line: position 400 on a screen 800 high gives 0.
  SlideScreens(&GridBackground, &ViewerSlot(slot), 0, ChooserState.Scroll.position - ChooserState.ScreenHeight / 2, 0,
               0, direction, moveSelection, kSlideFrameMs, false);
}

void HideBars() {
  ChooserState.StatusBarShown = 0;
  ChooserState.BottomBarShown = 0;
}

// A neighbour into its slot: decoded, or the "file corrupted." notice turned like the
// pictures; then a touch made meanwhile is dropped.
void LoadNeighbour(int32_t slot, int32_t index) {
  const std::u16string path = ChooserLists.PictureList[size_t(index)].path;
  if (!LoadViewerSlot(slot, ViewerState.RotationCode, path.c_str())) {
    Surface& surface = ViewerSlot(slot);
    // Whatever the failed decode left in the slot goes first; the notice is then copied in, so the
    // shared label itself is not turned.
    ReleaseSurface(&surface, false);
    CropSurface(&surface, &ChooserTexts.fileCorruptLabel, 0, 0, 0, 0, 0);
    RotateSurfaceInPlace(&surface, ViewerState.RotationCode);
  }
  MSG dropped{};
  // PM_REMOVE takes at most one waiting message of the range and returns at once when there is
  // none.
  PeekMessageW(&dropped, ChooserState.MainWindow, kFirstTouchMessage, kLastTouchMessage, PM_REMOVE);
}

// The current picture decoded again when the turn left the neighbours (and so it) stale.
void ReloadStaleCurrent() {
  // One step is enough to clear the flag: the new neighbour has just been decoded or emptied, and
  // the picture left behind was itself decoded or turned for the present box. Only the slot that
  // became current still has the old fit. Needs CurrentSlot and CurrentPath already moved on.
  if (!ViewerState.NeighboursStale) return;
  ViewerState.NeighboursStale = 0;
  LoadViewerSlot(ViewerState.CurrentSlot, ViewerState.RotationCode, ViewerState.CurrentPath.c_str());
}

}  // namespace

// Ignores an index outside the list. All three slots are filled before the slide, so the first
// step either way has its picture ready; the mode changes to Viewer only after the slide.
void OpenPictureFromGrid(int32_t n) {
  if (n < 0 || n >= PictureCount()) return;
  ViewerValues& v = ViewerState;
  v.CurrentPath = ChooserLists.PictureList[size_t(n)].path;
  ShowWaitCursor();
  ChooserState.StatusBarShown = 0;
  // The ring starts afresh here, whatever the paging before left in it; the fixed slot numbers 0,
  // 1 and 2 below rely on this.
  v.PreviousSlot = 0, v.CurrentSlot = 1, v.NextSlot = 2;
  v.PictureIndex = n;
  // The screen may have turned while the grid was shown.
  FitViewerBoxToTurn();
  // The first picture has a black slot before it and the last one a black slot after it; a picture
  // that cannot be decoded leaves its slot released instead.
  if (n == 0)
    BlackViewerSlot(0);
  else if (!LoadViewerSlot(0, v.RotationCode, ChooserLists.PictureList[size_t(n - 1)].path.c_str()))
    ReleaseSurface(&ViewerSlot(0), false);
  if (!LoadViewerSlot(1, v.RotationCode, v.CurrentPath.c_str())) ReleaseSurface(&ViewerSlot(1), false);
  RenderPathLabel();
  if (n + 1 >= PictureCount())
    BlackViewerSlot(2);
  else if (!LoadViewerSlot(2, v.RotationCode, ChooserLists.PictureList[size_t(n + 1)].path.c_str()))
    ReleaseSurface(&ViewerSlot(2), false);
  ShowArrowCursor();
  ClearAccumulated();
  ChooserState.Pressed.item = 0;
  ChooserState.BottomBarShown = 0;
  SlideWithGridPage(v.CurrentSlot, kSlideLeft, true);
  ChooserState.ChooserMode = Viewer;
  LeaveZoom();
}

// Steps forward by renaming the slots, so only one picture is decoded. At the last picture it
// bounces and changes neither slots nor index. DeletePicture calls this while the deleted entry is
// still listed, so the index counts in the old list.
void ShowNextPicture(bool fast, bool keepBars) {
  ViewerValues& v = ViewerState;
  if (v.PictureIndex + 1 >= PictureCount()) {
    BounceAtListEnd(v.CurrentSlot, kSlideLeft);
    ClearAccumulated();
    return;
  }
  // RepeatHeldArrows passes keepBars, as it stops working once the bottom bar is hidden.
  if (!keepBars) HideBars();
  SlideScreens(&ViewerSlot(v.CurrentSlot), &ViewerSlot(v.NextSlot), 0, 0, 0, 0, kSlideLeft, false, kSlideFrameMs,
               fast);
  // With previous, current, next at 0, 1, 2 the step gives 1, 2, 0: slot 0, which held the picture
  // now two places back, becomes the next slot and is decoded into below.
  v.CurrentSlot = (v.CurrentSlot + 1) % 3;
  v.PreviousSlot = (v.PreviousSlot + 1) % 3;
  v.NextSlot = (v.NextSlot + 1) % 3;
  v.PictureIndex += 1;
  v.CurrentPath = ChooserLists.PictureList[size_t(v.PictureIndex)].path;
  RenderPathLabel();
  if (v.PictureIndex + 1 < PictureCount())
    LoadNeighbour(v.NextSlot, v.PictureIndex + 1);
  else
    ReleaseSurface(&ViewerSlot(v.NextSlot), false);
  // Comes after the slot and path have changed, since it decodes CurrentPath into CurrentSlot.
  ReloadStaleCurrent();
  ClearAccumulated();
}

// The mirror of ShowNextPicture: it bounces at index 0, otherwise the old next slot is reused for
// the picture before the new current one.
void ShowPreviousPicture(bool fast, bool keepBars) {
  ViewerValues& v = ViewerState;
  if (v.PictureIndex <= 0) {
    BounceAtListEnd(v.CurrentSlot, kSlideRight);
    ClearAccumulated();
    return;
  }
  if (!keepBars) HideBars();
  SlideScreens(&ViewerSlot(v.PreviousSlot), &ViewerSlot(v.CurrentSlot), 0, 0, 0, 0, kSlideRight, false,
               kSlideFrameMs, fast);
  // Adding 2 modulo 3 goes one slot back without a negative remainder: 0 becomes 2, 1 becomes 0.
  v.CurrentSlot = (v.CurrentSlot + 2) % 3;
  v.PreviousSlot = (v.PreviousSlot + 2) % 3;
  v.NextSlot = (v.NextSlot + 2) % 3;
  v.PictureIndex -= 1;
  v.CurrentPath = ChooserLists.PictureList[size_t(v.PictureIndex)].path;
  RenderPathLabel();
  if (v.PictureIndex > 0)
    LoadNeighbour(v.PreviousSlot, v.PictureIndex - 1);
  else
    ReleaseSurface(&ViewerSlot(v.PreviousSlot), false);
  ReloadStaleCurrent();
  ClearAccumulated();
}

// Steps on while an arrow of the bottom bar stays pressed. Each step restarts the wait, so the
// steps are more than kHeldArrowMs apart.
void RepeatHeldArrows() {
  const BYTE mode = ChooserState.ChooserMode;
  if (!ChooserState.BottomBarShown || (mode != Viewer && mode != ZoomView)) return;
  DragTracking& d = ChooserState.Drag;
  const DWORD now = GetTickCount();
  // Unsigned subtraction stays right when the tick counter wraps. A touch at 1000 does nothing at
  // 1500 and steps at 1501.
  if (now - d.touchDownTick <= kHeldArrowMs) return;
  if (ChooserState.Pressed.previous) {
    d.touchDownTick = now;
    ShowPreviousPicture(true, true);
  } else if (ChooserState.Pressed.next) {
    d.touchDownTick = now;
    ShowNextPicture(true, true);
  } else {
    return;
  }
  // Uses the mode read before the step; zoom is left even when the step only bounced at the list's
  // end.
  if (mode == ZoomView) LeaveZoom();
}

// Slides back the opposite way to the opening. The limits are computed from the list as it is now,
// because DeletePicture may just have removed its last entry.
void ReturnToGrid() {
  DragTracking& d = ChooserState.Drag;
  d.accumulatedY = 0;
  d.accumulatedTimeY = 0;
  ChooserState.Overscroll = 0;
  ChooserState.ChooserMode = ThumbnailGrid;
  SlideWithGridPage(ViewerState.CurrentSlot, kSlideRight, false);
  ComputeGridLimits(PictureCount());
  ChooserState.StatusBarShown = 1;
  ChooserState.BottomBarShown = 1;
}

// Compares whole paths exactly, case included, and corrects only the index; the slots are not
// decoded here.
bool FindCurrentPictureAgain() {
  const auto& list = ChooserLists.PictureList;
  const auto found = std::find_if(list.begin(), list.end(),
                                  [](const PictureEntry& e) { return e.path == ViewerState.CurrentPath; });
  if (found == list.end()) {
    ReturnToGrid();
    return false;
  }
  // The distance from the start is the zero-based index: a match in the fourth entry gives 3.
  ViewerState.PictureIndex = static_cast<int32_t>(found - list.begin());
  return true;
}
