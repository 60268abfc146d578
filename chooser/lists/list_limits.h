// The sizes the lists and the grid are laid out by: the grid's columns and cells, the screen
// thirds, the visible list rows, and the scroll limits of the list shown.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

struct GridSizeValues {
  BYTE columns = 0;
  BYTE cell = 0;       // the cell's width and height
  BYTE thumbnail = 0;  // the thumbnail's width and height
  int32_t leftThird = 0, rightThird = 0;
  int32_t visibleRows = 0;
  int32_t gridTop = 0;  // the page's y of the first row of cells: h/2 + 50 scaled pixels
};

extern GridSizeValues GridSizes;

// The list row's height: 28 scaled pixels.
int32_t RowHeight();
// Stops a thumbnail pass first: the worker reads these sizes.
void ComputeGridSizes();
// The scroll limit, the overscroll bounds and the indicator's length for `rows` rows.
void ComputeListLimits(int32_t rows);
