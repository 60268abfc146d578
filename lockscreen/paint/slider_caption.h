// The lock-screen slider's caption ("slide to unlock", "slide to view", "slide to power
// off") in grey, and its 30 glint frames: frame 0 is the caption in white without an alpha
// plane (so it never shows), frames 1 to 29 let a band of that white through, one step of
// the caption's width / 15 further right each frame. The painters draw the caption and
// over it the frame of the glint position.
#pragma once

#include "library/surface.h"
#include "platform/kernel/types.h"

// Renders the caption (UnlockCaption) and its glint frames, or empties them all for an
// empty text, and centres the caption on the track right of the knob.
void RenderSliderCaption(const WCHAR* text);
// Frames 1 to 29 from frame 0; the glint starts again at frame 0.
void BuildCaptionGlint();
// The unlock caption: the slider then only unlocks; the glint sweeps again and the counters'
// highlights are reset.
void SetUnlockCaption();
// The view caption: completing the slider then does `action` after the unlock.
void SetViewCaption(BYTE action);
