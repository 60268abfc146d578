// The start-up slide-in: the program's first frames, the content moving up from one screen
// below its place with a small overshoot, once per run.
#pragma once

#include <cstdint>

// One paced frame of the slide-in: the move added to the scroll position and the frame's
// opacity (0 to 32).
struct SlideInFrame {
  int32_t move;
  int32_t opacity;
};
inline constexpr int kSlideInFrameCount = 16;

// The sixteen frames for a screen height: 8 frames of -height/8 fading in (opacities 0 to
// 28), 2 of -s(5), 4 of +s(2) and 2 of +s(1) at full opacity.
void SlideInFrames(int32_t screenHeight, SlideInFrame frames[kSlideInFrameCount]);
// WM_Starting: the task bar away, the window in front and full screen, the display resumed;
// the slide-in on the first call of a run; then the timers.
void FadeInStart();
