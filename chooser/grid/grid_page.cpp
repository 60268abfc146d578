/*
 * Lays out the thumbnail grid as one tall surface and shows a window of it. LayOutGridPage
 * computes the limits, paints the background, keeps a plain copy and then adds the caption; the
 * thumbnail worker fills the cells afterwards. The plain copy lets a caption or a single cell be
 * wiped without painting the whole page again. The page begins half a screen above scroll position
 * 0, which leaves room for the pull past the top. The lock is not recursive, so a caller already
 * holding it must not call LayOutGridPage or DrawGridPage.
 */
#include "chooser/grid/grid_page.h"

#include <algorithm>
#include <cstring>

#include "chooser/grid/thumbnail_worker.h"
#include "chooser/lists/list_limits.h"
#include "chooser/paths/chooser_paths.h"
#include "chooser/skin/chooser_skin.h"
#include "chooser/texts/chooser_texts.h"
#include "chooser/window/chooser_state.h"
#include "library/blit.h"
#include "library/log_file.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "platform/gdi/text.h"
#include "platform/text/format.h"

GridPageValues GridPage;

namespace {

Display* D() { return &ChooserState.ChooserDisplay; }

int32_t GridTop() { return GridSizes.gridTop; }
int32_t TitleTop() { return ChooserState.ScreenHeight / 2 + S(25); }

// A square of `side` pixels from one surface into another, both of the page's width; cut to
// what both hold.
void CopySquare(Surface* to, int32_t tx, int32_t ty, const Surface& from, int32_t fx, int32_t fy, int32_t side) {
  if (!to->pixels || !from.pixels) return;
  const int32_t w = std::min({side, to->width - tx, from.width - fx});
  const int32_t h = std::min({side, to->height - ty, from.height - fy});
  if (w <= 0 || h <= 0 || tx < 0 || ty < 0 || fx < 0 || fy < 0) return;
  // Each surface's width serves as its row stride, at two bytes a pixel. Source and target may be
  // the same surface, as in ShiftThumbnailCell.
  for (int32_t i = 0; i < h; ++i)
    std::memmove(to->pixels + size_t(ty + i) * size_t(to->width) + size_t(tx),
                 from.pixels + size_t(fy + i) * size_t(from.width) + size_t(fx), size_t(w) * 2);
}

}  // namespace

std::mutex& GridLock() {
  static std::mutex lock;
  return lock;
}

void ComputeGridLimits(int32_t count) {
  ListScroll& scroll = ChooserState.Scroll;
  const int32_t h = ChooserState.ScreenHeight;
  const int32_t columns = std::max<int32_t>(1, GridSizes.columns);
  const int32_t cell = GridSizes.cell, thumbnail = std::max<int32_t>(1, GridSizes.thumbnail);
  // Rounds up: 10 pictures in 3 columns need 4 rows.
  GridPage.rows = count > 0 ? (count + columns - 1) / columns : 0;
  GridPage.gridHeight = GridPage.rows * cell;
  const int32_t limit = h / 2 - GridPage.gridHeight;
  if (GridPage.rows > h / thumbnail - 2) {
    scroll.limit = limit;
    scroll.overscrollTop = h / 4;
    scroll.overscrollBottom = limit - h / 4;
    const int32_t length = ChooserLayout.bottomBarTop - S(16) - S(32);
    const int32_t divisor = limit - h / 4;
    // The same divisor scales the bar's position in DrawListScrollIndicator. Length 640 and
    // divisor -800 give 512, so a longer grid gets a shorter bar.
    scroll.indicatorLength = divisor != 0 ? -(length * length / divisor) : 0;
    // Covers the furthest pull: at limit - h/4 the screen ends at page row gridHeight + 5h/4,
    // still inside gridHeight + 3h/2.
    GridPage.pageHeight = static_cast<int32_t>(h * 1.5 + GridPage.gridHeight);
  } else {
    scroll.limit = 0;
    scroll.position = 0;
    scroll.overscrollTop = h / 4;
    scroll.overscrollBottom = -h / 4;
    scroll.indicatorLength = 0;
    GridPage.pageHeight = static_cast<int32_t>(h * 1.5);
  }
  // A position kept from a longer folder is pulled back into the new range.
  scroll.position = std::clamp(scroll.position, scroll.limit, 0);
}

void DrawGridTitle(int32_t count) {
  const int32_t w = ChooserState.ScreenWidth;
  WCHAR title[MAX_PATH + 16];
  if (count > 0)
    _snwprintf(title, MAX_PATH + 16, u"%s (%d)", ChooserPaths.CurrentFolder, static_cast<int>(count));
  else
    _snwprintf(title, MAX_PATH + 16, u"%s", ChooserPaths.CurrentFolder);
  Surface& caption = GridPage.caption;
  // The box is as high as the page's top half; the label keeps only the rows drawn.
  RenderText(&caption, D(), ChooserState.FontHeight, 400, RGB(10, 10, 10), title, DT_CENTER | DT_WORDBREAK, w - 10,
             ChooserState.ScreenHeight / 2, 0, RGB(200, 200, 200), 0, 0);
  // Centres the caption on a line S(14) high. A taller one starts above TitleTop: with S(14) = 14
  // and a height of 34, y lies 10 above it.
  const int32_t y = TitleTop() + (S(14) - caption.height) / 2;
  // The old title goes first: the band from the title down to the first row of cells, which
  // keep their thumbnails.
  const int32_t bandTop = std::max(0, std::min(y, TitleTop()));
  const int32_t bandBottom = GridTop();
  for (int32_t row = bandTop; row < bandBottom && row < GridBackground.height && row < GridPage.plain.height; ++row)
    std::memcpy(GridBackground.pixels + size_t(row) * size_t(GridBackground.width),
                GridPage.plain.pixels + size_t(row) * size_t(GridPage.plain.width), size_t(GridBackground.width) * 2);
  BlitSurfaceToSurface(&GridBackground, D(), &caption, 0, y, 0, 0, 0, 0, BLEND_KEYED, kOpaque);
}

void LayOutGridPage(int32_t count) {
  // Runs before the lock is taken; the worker reads none of the values it writes.
  ComputeGridLimits(count);
  std::lock_guard<std::mutex> hold(GridLock());
  // A pass that outlived its stop draws no more cells into the new page.
  ThumbnailWorker.request.fetch_add(1);
  DrawChooserBackground(GridPage.pageHeight);
  // The copy must be taken before the caption is drawn, or wiping the title would bring the old
  // one back.
  CropSurface(&GridPage.plain, &GridBackground, 0, 0, 0, 0, 0);
  DrawGridTitle(count);
  if (count == 0)
    BlitSurfaceToSurface(&GridBackground, D(), &ChooserTexts.noPictureLabel, S(8),
                         ChooserState.ScreenHeight / 2 + S(55), 0, 0, 0, 0, BLEND_KEYED, kOpaque);
}

POINT ThumbnailCellCorner(int32_t k) {
  const int32_t columns = std::max<int32_t>(1, GridSizes.columns);
  // Must agree with the path RunThumbnailPass takes through the page. Picture 7 in 3 columns lies
  // in column 1, row 2.
  return POINT{S(1) + (k % columns) * GridSizes.cell, GridTop() + (k / columns) * GridSizes.cell};
}

// To close a gap, go upwards from the removed picture: each call leaves cell n + 1 as it was, so
// the last cell has to be cleared afterwards.
void ShiftThumbnailCell(int32_t n) {
  const POINT to = ThumbnailCellCorner(n), from = ThumbnailCellCorner(n + 1);
  CopySquare(&GridBackground, to.x, to.y, GridBackground, from.x, from.y, GridSizes.cell);
}

void ClearThumbnailCell(int32_t n) {
  const POINT at = ThumbnailCellCorner(n);
  CopySquare(&GridBackground, at.x, at.y, GridPage.plain, at.x, at.y, GridSizes.cell);
}

void DrawGridPage(int32_t scroll) {
  std::lock_guard<std::mutex> hold(GridLock());
  // At scroll 0 page row h/2 meets the top of the screen; with h = 800 and scroll -300 the page is
  // drawn from y = -700.
  BlitSurface(&GridBackground, D(), 0, scroll - ChooserState.ScreenHeight / 2, SRCCOPY, kOpaque);
}

// Takes no lock, so no pass may be writing cells at this point.
void ReleaseGridPage() {
  DestroySurface(&GridBackground);
  DestroySurface(&GridPage.plain);
  DestroySurface(&GridPage.caption);
}
