// The caller screen's entrance and exit: the top group (the caller curtain, the name, the
// number line and, with the thumbnail, the picture) comes down from above the screen and the
// bottom group (the bottom curtain, the slider row, the knob, the captions) up from below,
// while the screen fades in; the exit takes them back out as it fades. Blocking loops of
// 50 ms frames on the window thread.
#pragma once

// Six frames; the background fades in with the foreground when `fadeBackground`.
void CallerAnimation(bool fadeBackground);
// Five frames, the display resumed for them when it was suspended.
void EndCallerAnimation(bool fadeBackground);
