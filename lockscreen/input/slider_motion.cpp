// The knob's drag, release, timer step, inertia and position.
//
// The drag measures the finger by the times of its touch messages (GetMessageTime), not by
// the time the window got round to them: moves that waited in the queue behind a frame
// still give the finger's own speed.
#include "lockscreen/input/slider_motion.h"

#include <cmath>

#include "lockscreen/input/caller_keys.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_and_keys.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/window.h"

int32_t GrabX = 0;
uint32_t LastMoveTick = 0;
uint32_t LastMoveDt = 0;
double MoveSpeed = 0.0;
double PrevMoveSpeed = 0.0;

namespace {

uint32_t FingerTick() { return static_cast<uint32_t>(GetMessageTime()); }

int32_t KnobPictureHeight() { return GetSurfaceSize(&SkinImages.arrows).cy; }

void DropMomentum() {
  DragSumDx = 0.0;
  DragSumDt = 0;
}

}  // namespace

bool IsTwoWaySlider() { return IsSlideToAnswer() && LockSettings.Slide2End; }

void GrabKnob() {
  KnobGrabbed = 1;
  GrabX = TouchX;
  LastMoveTick = FingerTick();
  LastMoveDt = 0;
  MoveSpeed = 0.0;
  PrevMoveSpeed = 0.0;
  DropMomentum();
}

void DragSliderKnob() {
  if (TouchY < ScreenLayout.sliderRowY - KnobPictureHeight()) return;
  if (!IsSlideToAnswer()) ResetAnimLCD();
  const uint32_t now = FingerTick();
  LastMoveDt = now - LastMoveTick;
  const double dx = static_cast<double>(GrabX) - static_cast<double>(TouchX);
  PrevMoveSpeed = MoveSpeed;
  MoveSpeed = LastMoveDt != 0 ? std::fabs(dx * 1000.0 / LastMoveDt) : 0.0;
  DragSumDx += dx;
  DragSumDt += LastMoveDt;
  LastMoveTick = now;
  SetSliderPosition(TouchX - SkinImages.knobWidth / 2);
  RedrawScreen(32, 32);
  GrabX = TouchX;
}

void TestSliderRelease() {
  // A finger that rested before it lifted has stopped the knob: the pause counts whether it
  // came between the last two moves or between the last move and the lift.
  const uint32_t restBeforeLift = FingerTick() - LastMoveTick;
  if ((MoveSpeed < kFlickMinSpeed && PrevMoveSpeed < kFlickMinSpeed) || LastMoveDt > kFlickMaxPauseMs ||
      restBeforeLift > kFlickMaxPauseMs)
    DropMomentum();
}

void StepSliderByTimer() {
  if (SliderDone) return;
  if (KeySlide) {
    const int32_t next = KnobX + SliderStep;
    if (next >= SliderEnd) {
      KeySlide = 0;
      FireSliderEnd();
    } else {
      KnobX = next;
    }
    return;
  }
  if (KnobGrabbed || DragSumDx != 0.0 || DragSumDt != 0) return;
  if (IsTwoWaySlider()) {
    if (AnswerHeld) return;
    if (KnobX > SliderMiddle) KnobX = KnobX - SliderStep > SliderMiddle ? KnobX - SliderStep : SliderMiddle;
    else if (KnobX < SliderMiddle) KnobX = KnobX + SliderStep < SliderMiddle ? KnobX + SliderStep : SliderMiddle;
    return;
  }
  if (KnobX > SliderRest) KnobX = KnobX - SliderStep > SliderRest ? KnobX - SliderStep : SliderRest;
  else KnobX = SliderRest;
}

void StepSliderInertia() {
  if (KnobGrabbed) return;
  if (DragSumDx == 0.0 || DragSumDt == 0) return;
  const double step = LockSettings.SliderInertia * 100.0 * DragSumDx / DragSumDt;
  // Truncated towards zero; a step beyond any screen is as good as the screen's width.
  const int32_t knobStep = std::fabs(step) > 1e6 ? (step > 0 ? 1000000 : -1000000) : static_cast<int32_t>(step);
  if (knobStep == 0) {
    DropMomentum();
    return;
  }
  SetSliderPosition(KnobX - knobStep);
  DragSumDx *= kInertiaDecay;
}

void SetSliderPosition(int32_t x) {
  if (SliderDone) return;
  if (IsTwoWaySlider()) {
    if (x >= SliderEnd) IgnoreAtTwoWayRight();
    else if (x > SliderRest) KnobX = x;
    else AnswerAtTwoWayLeft();
    return;
  }
  if (x < SliderEnd) {
    KnobX = x > SliderRest ? x : SliderRest;
    return;
  }
  FireSliderEnd();
}
