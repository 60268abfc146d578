// The two ways the lock screen renders its one-line texts, in the lock-screen text colour:
// the lines under the clock (date, next alarm) with the soft halo while `TextShadow` is on,
// and the small texts of the top bar (small clock, operator, battery percentage) with the
// small-text drop shadow of high-resolution screens.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// DrawShadowText with `TextShadow` on, else RenderText without a shadow; DT_SINGLELINE.
bool RenderLineText(Surface* target, int32_t fontHeight, int32_t weight, const WCHAR* text);
// RenderText with the small-text shadow; DT_SINGLELINE.
bool RenderSmallText(Surface* target, int32_t fontHeight, int32_t weight, COLORREF colour, const WCHAR* text);
