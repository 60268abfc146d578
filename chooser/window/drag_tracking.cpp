/*
 * Turns pen messages into scrolling, panning, picture changes and flings. A press resets the
 * tracking, each move with the pen down adds its distance and time, and the release decides
 * whether that sum lives on as a fling or becomes a spring-back. The frame timer then spends the
 * sum through FlingStep, which moves the list by ScrollList and shrinks what is left. Distances
 * are last point minus new point, so a finger moving up gives a positive delta and a more negative
 * scroll position. PenDown separates the two phases: FlingStep does nothing while it is set.
 */
#include "chooser/window/drag_tracking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chooser/lists/list_limits.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/touch/file_flow.h"
#include "chooser/touch/picture_flow.h"
#include "chooser/touch/touch_shared.h"
#include "chooser/window/chooser_state.h"
#include "chooser/viewer/viewer_state.h"
#include "chooser/zoom/zoom_view.h"
#include "library/rotate_input.h"
#include "platform/time/clock.h"

namespace {

constexpr double kSlowSpeed = 60;       // px/s: both last moves slower stop the fling
constexpr DWORD kRestedMs = 150;        // a finger that rested longer before the release
constexpr double kFlingDecay = 0.85;
constexpr DWORD kDoubleTapMs = 300;     // a second release this soon after the last one

bool IsListMode() {
  const BYTE mode = ChooserState.ChooserMode;
  return mode == FolderList || mode == ThumbnailGrid || mode == FileList;
}

// No fling on an axis whose last two moves were slow or whose finger rested.
void DecideFling(double speed, double previous, double* accumulated, int32_t* time) {
  const DragTracking& d = ChooserState.Drag;
  // Speeds of 50 and 70 px/s keep the fling, since one of them reaches 60; a gap of 160 ms between
  // the last two moves clears it at any speed.
  if ((speed < kSlowSpeed && previous < kSlowSpeed) || d.moveInterval > kRestedMs) {
    *accumulated = 0;
    *time = 0;
  }
}

// A release with the list pulled past an end springs back: the fling is the distance back
// over (screen height - that distance), at least 1 ms so that the step stays finite.
void SpringBackOrFling() {
  ChooserStateValues& c = ChooserState;
  DragTracking& d = c.Drag;
  if (c.Overscroll) {
    const int32_t position = c.Scroll.position, limit = c.Scroll.limit;
    if (position > 0) {
      // The positive sum drives the position down to 0. With a height of 640 and a position of 40
      // the time is 600, and the frames give 27, 16, 7 and then 0, where ScrollList stops it.
      d.accumulatedY = position;
      d.accumulatedTimeY = std::max(1, c.ScreenHeight - position);
    } else if (position < limit) {
      // Negative here, so the steps raise the position back to the limit: -330 with a limit of
      // -300 gives -30.
      d.accumulatedY = position - limit;
      d.accumulatedTimeY = std::max(1, c.ScreenHeight + (position - limit));
    } else {
      c.Overscroll = 0;
    }
  } else {
    DecideFling(d.speedY, d.previousSpeedY, &d.accumulatedY, &d.accumulatedTimeY);
  }
}

void ClearPressed(bool keepFileRow) {
  ChooserState.PenDown = 0;
  ClearPressedFlags(keepFileRow);
}

// The pressed row follows the scroll while the finger stays near its press; farther away the
// press is cancelled.
void FollowPressedRow(int32_t x, int32_t y) {
  ChooserStateValues& c = ChooserState;
  PressedFlags& p = c.Pressed;
  if (!IsTapAtPress(x, y, 10)) {
    p.folderRow = p.fileRow = p.item = 0;
    return;
  }
  const int32_t rowHeight = RowHeight(), scroll = c.Scroll.position;
  if (p.folderRow) {
    const int32_t base = TopBarHeight() + ChooserSkin.captionHeight;
    // Rounds down to a whole row in list coordinates, then returns to the screen. With y 205, base
    // 100, scroll -30 and rows of 50: 135 becomes 100, and the top is 170, so the box 170 to 220
    // holds the finger.
    const int32_t top = (y - base - scroll) / rowHeight * rowHeight + base + scroll;
    c.RowHighlight.top = top;
    c.RowHighlight.bottom = top + rowHeight;
  } else if (p.fileRow && c.MenuState == 0) {
    const int32_t top = (y - S(48) - scroll) / rowHeight * rowHeight + S(48) + scroll;
    c.RowHighlight.top = top;
    c.RowHighlight.bottom = top + rowHeight;
  }
  if (p.item && !c.FileFlow) {
    const int32_t cell = GridSizes.cell, columns = GridSizes.columns;
    const int32_t n = GridCellAt(x, y);
    // The sizes are checked before the division by columns below; a negative cell number means
    // there is no thumbnail to mark.
    if (cell <= 0 || columns <= 0 || n < 0) return;
    // Cells run row by row: with 3 columns, cell 7 lies in column 1 of row 2, both counted from 0.
    const int32_t left = S(1) + (n % columns) * cell, top = (n / columns) * cell + S(50) + scroll;
    c.ItemHighlight = HighlightBox{left, top, left + GridSizes.thumbnail, top + GridSizes.thumbnail};
  }
}

}  // namespace

// The 16-bit halves are read as signed, so a point dragged off the left edge, 0xFFFB, is -5 and
// not 65531.
void TouchPoint(LPARAM lParam, int32_t* x, int32_t* y) {
  *x = static_cast<int16_t>(LOWORD(lParam));
  *y = static_cast<int16_t>(HIWORD(lParam));
  RotateTouchPoint(x, y, ChooserState.CurrentAngle, ChooserState.LayoutAngle, ChooserState.ScreenWidth,
                   ChooserState.ScreenHeight);
}

void ClearAccumulated() {
  DragTracking& d = ChooserState.Drag;
  d.accumulatedX = d.accumulatedY = 0;
  d.accumulatedTimeX = d.accumulatedTimeY = 0;
}

void OnChooserButtonDown(int32_t x, int32_t y) {
  DragTracking& d = ChooserState.Drag;
  d.touchX = d.lastX = x;
  d.touchY = d.lastY = y;
  d.touchDownTick = d.lastMoveTick = GetTickCount();
  d.moveInterval = 0;
  d.speedX = d.speedY = d.previousSpeedX = d.previousSpeedY = 0;
  // Drops what remains of an earlier fling, so a touch stops a list that is still moving.
  ClearAccumulated();
  ChooserState.Overscroll = 0;
  if (ChooserState.FileFlow) {
    TouchDownFileList(x, y);
    return;
  }
  TouchDownBrowse(x, y);
}

void OnChooserMouseMove(int32_t x, int32_t y) {
  ChooserStateValues& c = ChooserState;
  DragTracking& d = c.Drag;
  d.touchX = x;
  d.touchY = y;
  if (!c.PenDown) return;
  const DWORD now = GetTickCount();
  d.moveInterval = now - d.lastMoveTick;
  const double dY = d.lastY - y, dX = d.lastX - x;
  d.previousSpeedY = d.speedY;
  d.previousSpeedX = d.speedX;
  // Two moves can fall in the same tick; the speed is then 0 instead of a division by zero.
  // Otherwise 12 px in 40 ms give 300 px/s.
  if (d.moveInterval != 0) {
    d.speedY = std::fabs(dY * 1000 / d.moveInterval);
    d.speedX = std::fabs(dX * 1000 / d.moveInterval);
  } else {
    d.speedY = d.speedX = 0;
  }
  d.accumulatedY += dY;
  d.accumulatedTimeY += static_cast<int32_t>(d.moveInterval);
  d.accumulatedX += dX;
  d.accumulatedTimeX += static_cast<int32_t>(d.moveInterval);
  d.lastMoveTick = now;
  // Must run before lastY takes the new point, or the delta would be 0.
  if (IsListMode()) ScrollList(d.lastY - y);
  if (c.ChooserMode == ZoomView) {
    DragZoomPan(&ZoomState.Geometry, x - d.lastX, y - d.lastY);
    // The pan has already used this move, so nothing is left over to become a fling.
    ClearAccumulated();
    d.lastX = x;
    d.lastY = y;
    return;
  }
  d.lastX = x;
  d.lastY = y;
  if (IsListMode()) FollowPressedRow(x, y);
  if (c.ChooserMode == Viewer) {
    const int32_t t = S(90);
    // The sideways sum is tested first, so a diagonal drag past 90 scaled pixels on both axes
    // changes the picture instead of turning it. A finger moving right makes the sum negative and
    // shows the previous picture.
    if (d.accumulatedX < -t) ShowPreviousPicture(false, false);
    else if (d.accumulatedX > t) ShowNextPicture(false, false);
    else if (d.accumulatedY < -t) RotateOnDragDown();
    else if (d.accumulatedY > t) RotateOnDragUp();
  }
}

void OnChooserButtonUp(int32_t x, int32_t y) {
  ChooserStateValues& c = ChooserState;
  DragTracking& d = c.Drag;
  d.touchX = x;
  d.touchY = y;
  switch (c.ChooserMode) {
    case FolderList:
    case ThumbnailGrid:
    case FileList:
      // Decided before the touch-up handler runs and while PenDown is still set; the fling starts
      // moving once ClearPressed has cleared it.
      SpringBackOrFling();
      if (c.FileFlow) {
        TouchUpFileList(x, y);
        ClearPressed(true);
        return;
      }
      TouchUpBrowse(x, y);
      ClearPressed(false);
      return;
    case Viewer:
    case ZoomView:
      DecideFling(d.speedX, d.previousSpeedX, &d.accumulatedX, &d.accumulatedTimeX);
      DecideFling(d.speedY, d.previousSpeedY, &d.accumulatedY, &d.accumulatedTimeY);
      if (c.ChooserMode == ZoomView && !c.MenuOpen && GetTickCount() - d.lastTapTick < kDoubleTapMs &&
          y > TopBarHeight() + ChooserSkin.captionHeight && y < ChooserLayout.bottomStripTop &&
          IsDoubleTap(x, y, kTapRadius)) {
        // The second tap only leaves the zoom: it returns before TouchUpBrowse and is not recorded
        // as the first tap of another pair.
        LeaveZoom();
        c.PenDown = 0;
        return;
      }
      d.lastTapTick = GetTickCount();
      d.lastTapX = x;
      d.lastTapY = y;
      TouchUpBrowse(x, y);
      ClearPressed(false);
      return;
    default: return;
  }
}

void FlingStep() {
  ChooserStateValues& c = ChooserState;
  DragTracking& d = c.Drag;
  if (c.PenDown || d.accumulatedY == 0) return;
  const int32_t time = d.accumulatedTimeY > 0 ? d.accumulatedTimeY : 1;
  // One frame moves the distance the drag's average speed would cover in 200 ms: 120 px in 100 ms
  // give 240 px, then 204 after the decay. The time stays fixed, so the steps shrink until one
  // rounds to 0 and ends the fling.
  const int32_t step = static_cast<int32_t>(d.accumulatedY * 200 / time);
  if (step == 0) {
    d.accumulatedY = 0;
    d.accumulatedTimeY = 0;
    c.Overscroll = 0;
    return;
  }
  ScrollList(step);
  d.accumulatedY *= kFlingDecay;
}

void ScrollList(int32_t delta) {
  ChooserStateValues& c = ChooserState;
  ListScroll& s = c.Scroll;
  DragTracking& d = c.Drag;
  // A limit of 0 means that the list fits the screen, so it cannot be pulled at all.
  if (s.limit == 0) return;
  s.position -= delta;
  const bool inside = s.position >= s.limit && s.position <= 0;
  // Spring-back with the pen up: the steps run on while the list is still beyond its end, and the
  // one that reaches or crosses the end is clamped to it.
  if (!c.PenDown && c.Overscroll) {
    if (d.accumulatedY > 0) {
      if (s.position >= 0) return;
      s.position = 0;
    } else if (d.accumulatedY < 0) {
      if (s.position <= s.limit) return;
      s.position = s.limit;
    } else {
      return;
    }
    d.accumulatedY = 0;
    d.accumulatedTimeY = 0;
    c.Overscroll = 0;
    return;
  }
  if (inside) {
    c.Overscroll = 0;
  } else {
    c.Overscroll = 1;
    // A fling that runs past an end turns round. From -10 a step of -30 lands on 20; the sign
    // flips, and the following frames bring the list back to 0.
    if (!c.PenDown) d.accumulatedY = -d.accumulatedY;
  }
}

// The bound is exclusive: with t 10 at normal resolution, 9 px away still counts and 10 px does
// not.
bool IsTapAtPress(int32_t x, int32_t y, int32_t t) {
  return std::abs(x - ChooserState.PressX) < S(t) && std::abs(y - ChooserState.PressY) < S(t);
}

bool PressedOver80ms() { return GetTickCount() - ChooserState.Drag.touchDownTick > 80; }
bool PressedOver200ms() { return GetTickCount() - ChooserState.Drag.touchDownTick > 200; }
