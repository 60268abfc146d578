// The slider's state: its geometry, laid out by ComputeLayout from the screen width and the
// knob picture, the knob's position and hold, and the drag that moves it with its speeds
// and the flick's momentum, in one record.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

struct SliderStateValues {
  // ---- geometry ----
  int32_t SliderRest = 0;    // the knob's left edge at rest (and the answer end of the two-way caller slider)
  int32_t SliderEnd = 0;     // reaching it completes the slide: SliderRest + 152 units
  int32_t SliderMiddle = 0;  // the rest of the two-way caller slider: the knob centred on the screen
  BYTE SliderStep = 0;       // 32 units: the step of the key slide and of the spring-back per tick

  // ---- the knob ----
  int32_t KnobX = 0;     // its left edge now
  BYTE KnobGrabbed = 0;  // held, by a finger or by the key slide
  BYTE SliderDone = 0;   // it reached an end and its action started
  BYTE KeySlide = 0;     // the right-arrow key drives it (from its key-down until any key-up)

  // ---- the drag and the flick ----
  // The momentum: the sum over the drag of (previous x - new x), negative for a rightward
  // drag, and the sum of the move intervals in ms. Both 0 means no momentum.
  double DragSumDx = 0.0;
  uint32_t DragSumDt = 0;
  int32_t GrabX = 0;          // the touch x at the grab, then at each knob move
  uint32_t LastMoveTick = 0;  // tick of the previous knob move (the grab counts as a move)
  uint32_t LastMoveDt = 0;    // ms between the last two moves
  double MoveSpeed = 0.0;     // speeds of the last and of the previous move in pixels per second
  double PrevMoveSpeed = 0.0;
};

extern SliderStateValues Slider;
