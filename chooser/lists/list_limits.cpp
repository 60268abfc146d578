/*
 * Derives the grid's cell sizes and the list's scroll range from the screen size. ComputeGridSizes
 * writes the shared GridSizes under the grid lock, while ComputeListLimits fills
 * ChooserState.Scroll and is run again whenever a list is loaded.
 */
#include "chooser/lists/list_limits.h"

#include <algorithm>

#include "chooser/grid/grid_page.h"
#include "chooser/grid/thumbnail_worker.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/window/chooser_state.h"
#include "library/log_file.h"

GridSizeValues GridSizes;

int32_t RowHeight() { return S(28); }

void ComputeGridSizes() {
  StopThumbnailPass();
  std::lock_guard<std::mutex> hold(GridLock());
  const int32_t w = ChooserState.ScreenWidth, h = ChooserState.ScreenHeight;
  GridSizes.gridTop = h / 2 + S(50);
  const int32_t columns = std::max<int32_t>(1, w / S(60));
  const int32_t cell = w / columns;
  GridSizes.columns = static_cast<BYTE>(columns);
  GridSizes.cell = static_cast<BYTE>(cell);
  GridSizes.thumbnail = static_cast<BYTE>(cell - S(2));
  GridSizes.leftThird = w / 3;
  // Taken from the right edge so both outer thirds are equally wide: for w = 320 they are 0 to 106
  // and 214 to 320.
  GridSizes.rightThird = w - w / 3;
  GridSizes.visibleRows = std::max(w, h) / RowHeight() - 2;
}

// Positions run from 0 down to a negative limit, where the list's end lies half a screen below its
// top. With h = 800 and 56-pixel rows, fewer than 11 rows do not scroll; 30 rows give 400 - 1680 =
// -1280.
void ComputeListLimits(int32_t rows) {
  ListScroll& scroll = ChooserState.Scroll;
  const int32_t h = ChooserState.ScreenHeight;
  int32_t limit = h / 2 - rows * RowHeight();
  if (rows < h / RowHeight() - 3) {
    scroll.position = 0;
    scroll.limit = 0;
    scroll.indicatorLength = 0;
    limit = 0;
  } else {
    scroll.limit = limit;
    scroll.overscrollTop = h / 4;
    scroll.overscrollBottom = limit - h / 4;
    const int32_t length = (h - ChooserSkin.captionHeight) - S(32) - S(16);
    const int32_t span = h / 4 - limit;
    scroll.indicatorLength = span > 0 ? length * length / span : 0;
  }
  if (ChooserState.DebugOn) LogPrintf(u"nF=%d mc=%d", static_cast<int>(rows), limit);
}
