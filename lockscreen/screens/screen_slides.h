// The lock screen's own slides: it leaves (the unlock, an incoming call, a PIN pad that closes
// for a call) and it comes up (the lock's fade-in). Each is a blocking loop of 50 ms frames
// drawn by RedrawScreen with the frame's opacities; it leaves the screen state as it was
// (the callers set it) and lays the screen out again at the end.
#pragma once

// The lock screen leaves in 6 frames, or 4 when `fast`: its layers fade out (25, 20, ... 0, or
// 24, 16, 8, 0) while the top group goes up and the bottom group down; with `dim` the picture
// fades out one step ahead of them, else it stays. The PIN pad's key rows go down with the
// bottom group.
void SlideOutScreen(bool dim, bool fast);
// The lock screen comes in 7 frames: its layers fade in (4, 8, ... 28) while the top group
// comes down from above and the bottom group up from below, with the caption showing; with
// `fade` the picture fades in with them, else it stands. A frame at full opacity follows.
void SlideInScreen(bool fade);
