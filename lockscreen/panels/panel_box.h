// What every notification panel shares: the box picture loaded, the texts rendered and drawn
// into it, the box grown, placed and opened with its screen state, slider action and notice
// cell, and the box released again. All of it runs on Kelo's window thread.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// Texts of the panels read into buffers of 260 characters.
inline constexpr UINT kPanelTextUnits = 260;

// The box emptied (and the busy-SMS offer's buttons with it) and gfx\ptbox.png loaded into it
// at its own size (an empty box when it cannot be loaded).
void LoadPanelBox();
// The width of the text column: the box width less 16 scaled px.
int32_t PanelTextWidth();
// A text white on black in Tahoma 14 scaled px (the one-pixel shadow with TextShadow on a
// scaled display), `width` wide and at most `lines` lines of 14 scaled px high.
void RenderPanelText(Surface* out, int32_t weight, const WCHAR* text, UINT format, int32_t width, int32_t lines);
// The same in a box of `width` x `height` pixels.
void RenderPanelTextIn(Surface* out, int32_t weight, const WCHAR* text, UINT format, int32_t width, int32_t height);
// A rendered text drawn into the box at (x, y), its black left out.
void DrawIntoPanel(const Surface& text, int32_t x, int32_t y);
// The box grown to `neededHeight` when it is lower (before the texts are drawn into it).
void GrowPanel(int32_t neededHeight);
// The box placed and the panel opened: the screen state, the slider action, opacity 2, the
// screen-off timers started again, the caption's glint run again, the notice icon's cell.
void OpenPanel(BYTE screenState, BYTE sliderAction, int noticeCell);
// The box released with its buffers, the slider's unlock caption again and the counters'
// highlights reset. `logLine` goes to the log with DebugOn.
void UnloadPanel(const WCHAR* logLine);
