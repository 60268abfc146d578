// The thumbnail grid's page: one tall surface (GridBackground) holding the caption and a
// square cell per picture, laid out on the window thread when the pictures are loaded, its
// cells filled by the thumbnail worker, shown from y = h/2 - scroll. The page, its plain
// background and the picture list are shared with the worker: every change of them, and every
// read the window thread makes of the page while a pass may run, holds GridLock().
#pragma once

#include <cstdint>
#include <mutex>

#include "library/surface.h"
#include "platform/kernel/types.h"

struct GridPageValues {
  int32_t rows = 0;        // R
  int32_t gridHeight = 0;  // G = R x cell
  int32_t pageHeight = 0;  // P
  Surface plain = {};      // the page's background as laid out, before the caption and the cells
  Surface caption = {};    // "folder (n)"
};

extern GridPageValues GridPage;

// The one lock of the grid page, its plain background and the picture list.
std::mutex& GridLock();

// The page laid out for n pictures: rows, the scroll limits and the indicator, the page of its
// height on the grid background, the caption, and for an empty folder the "no picture here."
// notice. Takes GridLock.
void LayOutGridPage(int32_t count);
// Rows, scroll limit, overscroll bounds and the indicator's length for n pictures.
void ComputeGridLimits(int32_t count);
// The caption band of the page drawn again for n pictures (its background restored first).
// The caller holds GridLock.
void DrawGridTitle(int32_t count);
// The top-left corner in the page of picture k's cell.
POINT ThumbnailCellCorner(int32_t k);
// The cell of picture n + 1 copied over the cell of picture n. The caller holds GridLock.
void ShiftThumbnailCell(int32_t n);
// The cell of picture n given its plain background again. The caller holds GridLock.
void ClearThumbnailCell(int32_t n);
// The part of the page the screen shows into the back buffer. Takes GridLock.
void DrawGridPage(int32_t scroll);
// The page, its background and caption given back (program exit).
void ReleaseGridPage();
