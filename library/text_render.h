// Text rendering: a text drawn through GDI into a surface on a solid background
// whose colour becomes the surface's colour key (its top-left pixel), optionally
// over a near-black drop shadow, so that a keyed blit (BLEND_KEYED) later puts
// only the glyphs on the screen. Text colours equal to the key are left out too.
// The typeface is always Tahoma.
#pragma once

#include <cstdint>

#include "platform/gdi/text.h"
#include "platform/kernel/types.h"

struct Display;
struct Surface;

// The shadow's colours: the grey background that becomes the key, and the shadow's ink.
constexpr COLORREF kShadowFill = 0x5A5A5A;
constexpr COLORREF kShadowInk = 0x0A0A0A;

// Renders `text` with the DrawText `format` (DT_NOPREFIX always added) in `textColour`:
// - width 0: the box is the text's extent plus one pixel each way (height is not used);
//   otherwise it is width + extraWidth wide and height high;
// - without shadow the box is filled with `background`; with it, the box grows by
//   shadowOffset both ways, is filled with kShadowFill and the text is drawn first in
//   kShadowInk at (shadowOffset + 1, shadowOffset);
// - the text is drawn at (1, 0), so column 0 keeps the background;
// - the surface is the box's width and the drawn text's height + shadowOffset high, at most
//   the box's height; no alpha plane. Its pixels are those of an RGB555 bitmap, widened to
//   RGB565 (a 0 in green's low bit) when the Display's formatTag is 128.
// A negative shadowOffset counts as 0. An empty text gives a surface of no rows. False when
// the box is empty or a device context, bitmap or the pixel buffer cannot be had; the
// surface then keeps its pixels and size.
bool RenderText(Surface* surface, const Display* display, int32_t fontHeight, int32_t fontWeight,
                COLORREF textColour, const WCHAR* text, UINT format, int32_t width, int32_t height,
                int32_t extraWidth, COLORREF background, uint8_t shadow, int32_t shadowOffset);

// The same with a font the caller made (CreateTahomaFont) and keeps. False for a handle that
// is not a font.
bool RenderTextFont(Surface* surface, const Display* display, HFONT font, COLORREF textColour, const WCHAR* text,
                    UINT format, int32_t width, int32_t height, int32_t extraWidth, COLORREF background,
                    uint8_t shadow, int32_t shadowOffset);
