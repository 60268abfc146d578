// Texts with a soft dark halo, readable on any wallpaper: with `TextShadow` 1 a "normal"
// drop shadow, with any other nonzero value a glow around the letters. The result has an
// alpha plane and is drawn with BLEND_KEYED.
//
// The halo unit s: DrawShadowText takes font height / 6 (normal) or / 12 (glow),
// DrawShadowTextFont 2 scaled pixels (normal) or 1 (glow); s is at least 1, so small fonts
// keep a halo and the blur always has a neighbourhood.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// A Tahoma font of the height and weight is made for the call and deleted after it.
bool DrawShadowText(Surface* target, int32_t fontHeight, int32_t weight, COLORREF colour, const WCHAR* text,
                    UINT format, int32_t boxWidth, int32_t boxHeight, int32_t extraWidth, COLORREF background);
// With the caller's font.
bool DrawShadowTextFont(Surface* target, HFONT font, COLORREF colour, const WCHAR* text, UINT format,
                        int32_t boxWidth, int32_t boxHeight, int32_t extraWidth, COLORREF background);
