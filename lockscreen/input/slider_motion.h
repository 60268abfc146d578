// The knob's motion: the finger's drag with its speed, the release that keeps or drops the
// flick's momentum, the 66 ms tick that drives the key slide and springs the knob back,
// the inertia that carries a flicked knob on, and SetSliderPosition, the one place that
// moves the knob from a drag or an inertia step and fires the slider's ends.
//
// The knob's position and the shared slider flags are in slider_state.h; what reaching an
// end does is in slider_ends.h.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Below these a drag leaves no momentum at its release (pixels per second, ms).
inline constexpr double kFlickMinSpeed = 60.0;
inline constexpr uint32_t kFlickMaxPauseMs = 150;
// The share of the momentum left after each inertia step.
inline constexpr double kInertiaDecay = 0.6;

// The knob is the caller's two-way slider: it rests in the middle, the left end answers and
// the right end ignores.
bool IsTwoWaySlider();

// A finger landed on the knob: it holds the knob from here. A knob still running on from a
// flick stops under the finger (the flick's momentum and speeds are dropped).
void GrabKnob();
// A touch move while the knob is held (TouchX, TouchY): only at or below the top of the knob
// row. Measures the move's interval and speed, adds it to the momentum, centres the knob
// under the finger and draws the frame.
void DragSliderKnob();
// Every touch-up, before the release is dispatched: a drag that ended slowly (both last
// speeds under 60 px/s) or after a pause (more than 150 ms between its last two moves)
// leaves no momentum.
void TestSliderRelease();
// Timer 1029, unless the slider is done: the right-arrow key slide moves the knob one step
// on (and fires the end it reaches); otherwise a knob that nobody holds and that has no
// momentum springs back one step towards its rest.
void StepSliderByTimer();
// Timer 1029, after the redraw: a released knob with momentum runs on by
// SliderInertia * 100 * DragSumDx / DragSumDt (truncated) and the momentum decays by 0.6;
// a step of 0 ends the flick.
void StepSliderInertia();
// Moves the knob to `x` (its left edge) and fires the end it reaches; ignored while the
// slider is done.
void SetSliderPosition(int32_t x);
