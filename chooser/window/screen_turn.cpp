/*
 * Brings the chooser in line with a turned display. TakeDisplayAngle compares the angle with
 * CurrentAngle and recomputes the layout; OnChooserSize goes on only after a real change and then
 * rebuilds what the current mode needs.
 */
#include "chooser/window/screen_turn.h"

#include <algorithm>

#include "chooser/lists/chooser_lists.h"
#include "chooser/lists/list_limits.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "chooser/lists/grid_menu.h"
#include "chooser/viewer/viewer_state.h"
#include "library/display.h"
#include "library/display_angle.h"

bool TakeDisplayAngle() {
  const int32_t angle = GetDisplayAngle();
  if (angle == ChooserState.CurrentAngle) return false;
  ChooserState.CurrentAngle = angle;
  ApplyOrientationUnlessGdi(&ChooserState.ChooserDisplay, static_cast<uint8_t>(angle));
  ComputeChooserLayout();
  const BYTE mode = ChooserState.ChooserMode;
  if (mode == Viewer || mode == ZoomView) ReStretchScreen(ViewerState.CurrentSlot);
  ComputeGridSizes();
  return true;
}

void OnChooserSize() {
  if (ChooserState.StartPending) return;
  if (!TakeDisplayAngle()) return;
  switch (ChooserState.ChooserMode) {
    case FolderList:
      LoadFolderList();
      ChooserState.Scroll.position = 0;
      break;
    case ThumbnailGrid: RefreshGrid(); break;
    case Viewer:
    case ZoomView: {
      // The grid is refreshed behind the viewer too. The indicator length is kept across that
      // refresh, so that the viewer's value survives it.
      const int32_t indicator = ChooserState.Scroll.indicatorLength;
      RefreshGrid();
      ChooserState.Scroll.indicatorLength = indicator;
      ChooserState.IndicatorOpacity = 0;
      ChooserState.Drag.accumulatedX = 0;
      ChooserState.Drag.accumulatedY = 0;
      FindCurrentPictureAgain();
      break;
    }
    case FileList:
      // The file list is not read again: its limits and row states are set up anew from the counts
      // already held.
      ComputeListLimits(ChooserLists.FileCount);
      ResetRowState(static_cast<int32_t>(ChooserLists.RowList.size()));
      break;
    default: break;
  }
}
