// The bookkeeping of the finger and of the kinetic scroll: where and when the finger went
// down, how it moved and how fast, the fling's time base and whether the list lies beyond an
// end. The fling's distance and the drag flag are read by the drawing too and live in
// FrameState (paint/frame_state.h); the scroll offset in SettingsState, the list's bounds in
// SettingsLayout. One instance for the program, owned by the window thread.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

struct TouchStateValues {
  int32_t PressX = 0, PressY = 0;  // the last pen-down; after a release on a page, the release point
  DWORD PressTime = 0;             // the tick of the last pen-down (now - 200 after a held-stepper repeat)
  int32_t LastY = 0;               // y of the previous move of the drag
  DWORD LastMoveTime = 0;
  DWORD LastMoveInterval = 0;
  double Speed = 0.0, PrevSpeed = 0.0;  // pixels per second of the last move and the one before
  int32_t FlingT = 0;                   // ms: the fling's time base
  BYTE Overscrolled = 0;                // the list lies beyond one of its ends
  BYTE KeyScroll = 0;                   // the drag was started by an arrow key
  BYTE StepperRepeated = 0;             // the last tick repeated a held stepper
  int32_t SavedMenuScroll = 0;          // the main list's offset while a page is open
};

extern TouchStateValues TouchState;
