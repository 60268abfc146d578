// The row boxes of the lists: stretched to a width at their middle column, and the right
// one of the three chosen for a row by its neighbours.
#pragma once

#include <cstdint>

#include "settings/layout/page_surfaces.h"

// Loads the three boxes again and stretches each to `width`; nothing when stbox.png already
// has that width.
void StretchBoxImages(int32_t width);
// The box a page item's row takes: the first after the page's start or a caption, the last
// before its end or a caption, else the middle one; an upper row is never a last box and a
// lower row never a first one.
RowBoxKind ItemBoxKind(int page, int item, BoxRow row);
// The box of page item `item` into PageBackground at (x, y).
void DrawItemBox(int page, int item, int32_t x, int32_t y, BoxRow row);
// The box of main-list row `index` (0..13) into MainBackground at (x, y).
void DrawMainBox(int index, int32_t x, int32_t y, BoxRow row);
