// The frames of the PIN pad and the emergency dialer: the lock screen's background, the pad
// or the dialer over it, the top bar over both; and one timed frame of their animations.
// The painters only read; StepPadFrame moves the fades on after each drawn frame.
#pragma once

#include <cstdint>

// One frame: the background at `brightness`, the pad (its prompt and boxes moved by `offset`)
// or the dialer (its title, status and number moved by it) at `opacity`, the top bar.
void DrawPadSliding(int32_t offset, uint8_t opacity, uint8_t brightness);
// The pad at x0: the background strip, the red band of a wrong PIN, the prompt and the four
// boxes moved by `slide`, the key grid; the texts at textOpacity.
void DrawPasswordPad(int32_t x0, int32_t slide, uint8_t opacity, uint8_t textOpacity);
// The key grid from the pad's bottom row upwards, centred from x0; labels at textOpacity
// (none at 0), a pressed key covered in blue; nothing without the key picture.
void DrawPadKeys(int32_t x0, uint8_t opacity, uint8_t textOpacity);
// The fades of the pad and the dialer one frame on.
void StepPadFrame();
// One animation frame at `offset`, presented, then the rest of its 50 ms waited (not after the
// last of a run: `last`).
void PresentPadFrame(int32_t offset, bool last = false);
