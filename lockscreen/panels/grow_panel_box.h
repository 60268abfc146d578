// The notification panel's box grown to its content: the middle row of the box picture
// stretched, so that the top and bottom halves keep their shape.
#pragma once

#include <cstdint>

#include "library/display.h"
#include "library/surface.h"

// Grows `box` to `height` rows (nothing when it is already that high or higher, or when the
// box has no rows: an empty panel picture stays empty). Rows 0..m-1 stay at the top, row m
// (m = half the box height) fills the added rows, rows m..h-1 move to the bottom. False when
// a surface cannot be made; the box then stays as it was.
bool GrowPanelBox(Surface* box, const Display* display, int32_t height);
