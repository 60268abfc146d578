// The slider's geometry and the knob's position, laid out by ComputeLayout from the
// screen width and the knob picture, and moved by the slider's touch and key handling.
#pragma once

#include <cstdint>

#include "platform/types.h"

// The knob's left edge at rest (and the answer end of the two-way caller slider).
extern int32_t SliderRest;
// Reaching it completes the slide: SliderRest + 152 units.
extern int32_t SliderEnd;
// The rest position of the two-way caller slider: the knob centred on the screen.
extern int32_t SliderMiddle;
// 32 units: the step of the key slide and of the spring-back per tick.
extern BYTE SliderStep;
// The knob's left edge now.
extern int32_t KnobX;
// The knob is held, by a finger or by the key slide.
extern BYTE KnobGrabbed;
// The knob reached an end and its action started.
extern BYTE SliderDone;
// The right-arrow key drives the knob (from its key-down until any key-up).
extern BYTE KeySlide;
// The flick's momentum: the sum over the drag of (previous x - new x), negative for a
// rightward drag, and the sum of the move intervals in ms. Both 0 means no momentum.
extern double DragSumDx;
extern uint32_t DragSumDt;
