// The top area under the top bar: its height from the date, next-alarm, appointment and
// last-call lines, the top curtain built to fit it, and the music bar's rows.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// Sizes the top area, rebuilds the top curtain when its height changed and lays out the
// music bar under it.
void ComputeTopBarHeight();
// The three music-bar rows under a top area of `topAreaHeight`.
void LayoutMusicBar(int32_t topAreaHeight);
// Builds the top curtain for a top area of `height` by `TopCurtain`.
void BuildTopBarBackground(int32_t height);
// `target` becomes gfx\<name> grown to `height` rows by repeating its middle row, or an exact
// copy when the picture is at least that high. A picture that cannot be loaded leaves the
// target unchanged (false).
bool StretchThreeSlice(Surface* target, int32_t height, const WCHAR* name);
