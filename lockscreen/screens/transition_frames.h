// What every screen transition shares: the lock screen's parts slide (the top curtain with
// the clock, date and appointment lines up off the screen or down from above, the bottom
// area with the slider and the counters down off the screen or up from below) while its
// picture fades. A transition is a blocking loop on the window thread: each frame moves the
// positions of the layout, draws a whole frame and waits for the rest of its 50 ms, and no
// window message is handled meanwhile (the waits only sleep); at the end the positions are
// restored by laying the screen out again.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The frame time of the transitions.
inline constexpr DWORD kTransitionFrameMs = 50;
// The text rows (date, next alarm, last call) enter from this many units above the screen, and
// the top group leaves by at least this many units a frame.
inline constexpr int32_t kTransitionTextRise = 30;

// The layout values a transition moves, each by its own step per frame.
struct TransitionMoves {
  static constexpr int kMaxMoves = 16;
  struct Move {
    int32_t* value;
    int32_t step;
  };
  Move moves[kMaxMoves];
  int count = 0;

  void Add(int32_t* value, int32_t step);
  // One frame's move, before the frame is drawn.
  void Apply() const;
};

// The height the top group travels: the top curtain's (the top area's when no curtain is
// built).
int32_t TransitionTopHeight();
// The lock screen leaves in `frames` frames: the top group goes up by the top height / frames
// a frame (at least 30 units); each value of the bottom group goes down by (H - y) / frames + 1
// a frame, its step taken from where it starts.
TransitionMoves LeavingMoves(int frames);
// The lock screen enters in `frames` frames towards the layout as it stands now: the top
// curtain's rows start the top height above the screen and the text rows 30 units above it,
// the bottom group starts at the screen's bottom; each comes down (or up) by its distance /
// frames a frame (the steps truncate: the last frame may stop a few pixels short).
TransitionMoves EnteringMoves(int frames);

// The tick a frame starts at, and the wait for the rest of its 50 ms (nothing when the frame
// took that long already).
DWORD BeginTransitionFrame();
void WaitRestOfTransitionFrame(DWORD frameStart);

// A transition started while the display back-end is suspended draws its frames all the
// same: the back-end is resumed for it (true: it was suspended) and suspended again after it.
bool ResumeDisplayForTransition();
void EndDisplayForTransition(bool wasSuspended);

// The glint from its first frame and the top bar back at its row; every moved value restored
// by laying the screen and its top area out again.
void ResetAfterTransition();
void RestoreLayoutAfterTransition();
