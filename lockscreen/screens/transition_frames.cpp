// The frame rules and the moves of the screen transitions.
#include "lockscreen/screens/transition_frames.h"

#include "library/display.h"
#include "library/scale_pixels.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/top_area.h"
#include "lockscreen/window/lock_state.h"
#include "platform/time/clock.h"

namespace {

// The rows of the top curtain (the curtain itself from the top bar's row, the appointment
// lines, the music bar) and the text rows under the clock.
int32_t* const kTopCurtainRows[] = {&ScreenLayout.topBarY, &ScreenLayout.appointmentsY, &ScreenLayout.musicButtonsY,
                                    &ScreenLayout.musicVolumeBarY, &ScreenLayout.musicVolumeKnobY};
// Kept apart from the curtain rows because they enter from a smaller height, although both groups
// leave with the same step.
int32_t* const kTextRows[] = {&ScreenLayout.lastCallY, &ScreenLayout.dateY, &ScreenLayout.nextAlarmY};
// The bottom area: the curtain's top, the slider with its knob and caption, the counters and
// the weather.
int32_t* const kBottomRows[] = {&ScreenLayout.bottomAreaTop, &ScreenLayout.sliderRowY,   &ScreenLayout.knobY,
                                &ScreenLayout.counterRowY,   &ScreenLayout.weatherIconY, &ScreenLayout.weatherTextY,
                                &ScreenLayout.captionY};

}  // namespace

// A move beyond kMaxMoves is dropped silently. LeavingMoves fills 15 entries and SlideOutScreen
// adds the pad's key rows as the 16th, so another moved row needs a larger limit.
void TransitionMoves::Add(int32_t* value, int32_t step) {
  if (count < kMaxMoves) moves[count++] = Move{value, step};
}

void TransitionMoves::Apply() const {
  for (int i = 0; i < count; ++i) *moves[i].value += moves[i].step;
}

int32_t TransitionTopHeight() {
  const int32_t curtain = Panels.TopCurtainSurface.height;
  return curtain > 0 ? curtain : ScreenLayout.topAreaHeight;
}

TransitionMoves LeavingMoves(int frames) {
  TransitionMoves m;
  int32_t topStep = TransitionTopHeight() / frames;
  // A low curtain would otherwise creep: a height of 120 over 6 frames gives 20 a frame, which is
  // raised to the scaled minimum.
  if (topStep < ScalePixels(kTransitionTextRise)) topStep = ScalePixels(kTransitionTextRise);
  for (int32_t* row : kTopCurtainRows) m.Add(row, -topStep);
  for (int32_t* row : kTextRows) m.Add(row, -topStep);
  const int32_t h = ScreenLayout.screenHeight;
  // The extra 1 makes up for the truncated division, so each row passes the bottom edge: from 200
  // on a height of 320, 6 frames of 21 end at 326.
  for (int32_t* row : kBottomRows) m.Add(row, (h - *row) / frames + 1);
  return m;
}

TransitionMoves EnteringMoves(int frames) {
  TransitionMoves m;
  const int32_t top = TransitionTopHeight();
  for (int32_t* row : kTopCurtainRows) {
    // The step must be taken before the row is overwritten, because the row still holds its
    // target. With top 100, target 10 and 7 frames, the step is 15 and the last frame stands at 5.
    m.Add(row, (top + *row) / frames);
    *row = -top;
  }
  const int32_t rise = ScalePixels(kTransitionTextRise);
  for (int32_t* row : kTextRows) {
    m.Add(row, (rise + *row) / frames);
    *row = -rise;
  }
  const int32_t h = ScreenLayout.screenHeight;
  for (int32_t* row : kBottomRows) {
    // Negative, since these rows rise from the bottom edge. Here too the target is read before the
    // row is replaced by the start position.
    m.Add(row, -((h - *row) / frames));
    *row = h;
  }
  return m;
}

DWORD BeginTransitionFrame() { return GetTickCount(); }

void WaitRestOfTransitionFrame(DWORD frameStart) {
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
  // 32, leaving 18 ms to sleep.
  const DWORD elapsed = GetTickCount() - frameStart;
  if (elapsed < kTransitionFrameMs) Sleep(kTransitionFrameMs - elapsed);
}

// Pass the result to EndDisplayForTransition, so that a display which was already running is not
// suspended afterwards.
bool ResumeDisplayForTransition() {
  if (!IsDisplaySuspended(&LockState.LockDisplay)) return false;
  ResumeDisplay(&LockState.LockDisplay);
  return true;
}

void EndDisplayForTransition(bool wasSuspended) {
  if (wasSuspended) SuspendDisplay(&LockState.LockDisplay);
}

void ResetAfterTransition() {
  LockAnimation.glintPosition = 0;
  ScreenLayout.topBarY = LayoutConstants.topBarHeight;
}

// The moves keep only a pointer and a step, not the starting values, so the rows come back by
// being computed afresh.
void RestoreLayoutAfterTransition() {
  ComputeLayout();
  ComputeTopBarHeight();
}
