// The tall backgrounds of the main list and of a settings page, rendered once when the list
// is shown (and again after a turn) with their scroll metrics.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

struct Surface;

// The item rows a page's background is estimated at: every item one row, items of kind 9
// and above 29 one more.
int32_t EstimatedPageRows(int page);
// PageBackground for a settings page and the scroll metrics; false when the stretched
// background cannot be made (nothing more is drawn).
bool BuildPageBackground(int page);
// MainBackground and the main list's scroll metrics, kept as the menu's too; false as above.
bool BuildMainBackground();

// stbg.png stretched to width x height into `target` (through ScratchSurface).
bool StretchPageBackdrop(Surface* target, int32_t width, int32_t height);
// A title centred across the screen at `top` of `target`, bold and `height` high: white with
// a drop shadow while the texts glow, else embossed in three passes, the second
// `secondDown` below `top`.
void DrawTitle(Surface* target, const WCHAR* title, int32_t top, int32_t height, int32_t secondDown);
