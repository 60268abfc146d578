// The knob's drag, release, timer step, inertia and position.
//
// The drag measures the finger by the times of its touch messages (GetMessageTime), not by
// the time the window got round to them: moves that waited in the queue behind a frame
// still give the finger's own speed.
#include "lockscreen/input/slider_motion.h"

#include <algorithm>
#include <cmath>

#include "library/blit.h"
#include "lockscreen/input/slider_ends.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/windows/window.h"

namespace {

uint32_t FingerTick() { return static_cast<uint32_t>(GetMessageTime()); }

int32_t KnobPictureHeight() { return GetSurfaceSize(&SkinImages.arrows).cy; }

void DropMomentum() {
  Slider.DragSumDx = 0.0;
  Slider.DragSumDt = 0;
}

}  // namespace

bool IsTwoWaySlider() { return IsSlideToAnswer() && LockSettings.Slide2End; }

void GrabKnob() {
  Slider.KnobGrabbed = 1;
  Slider.GrabX = Touch.TouchX;
  Slider.LastMoveTick = FingerTick();
  Slider.LastMoveDt = 0;
  Slider.MoveSpeed = 0.0;
  Slider.PrevMoveSpeed = 0.0;
  DropMomentum();
}

void DragSliderKnob() {
  if (Touch.TouchY < ScreenLayout.sliderRowY - KnobPictureHeight()) return;
  if (!IsSlideToAnswer()) ResetAnimLCD();
  const uint32_t now = FingerTick();
  Slider.LastMoveDt = now - Slider.LastMoveTick;
  const double dx = static_cast<double>(Slider.GrabX) - static_cast<double>(Touch.TouchX);
  Slider.PrevMoveSpeed = Slider.MoveSpeed;
  Slider.MoveSpeed = Slider.LastMoveDt != 0 ? std::fabs(dx * 1000.0 / Slider.LastMoveDt) : 0.0;
  Slider.DragSumDx += dx;
  Slider.DragSumDt += Slider.LastMoveDt;
  Slider.LastMoveTick = now;
  SetSliderPosition(Touch.TouchX - SkinImages.knobWidth / 2);
  RedrawScreen(kOpaque, kOpaque);
  Slider.GrabX = Touch.TouchX;
}

void TestSliderRelease() {
  // A finger that rested before it lifted has stopped the knob: the pause counts whether it
  // came between the last two moves or between the last move and the lift.
  const uint32_t restBeforeLift = FingerTick() - Slider.LastMoveTick;
  if ((Slider.MoveSpeed < kFlickMinSpeed && Slider.PrevMoveSpeed < kFlickMinSpeed) ||
      Slider.LastMoveDt > kFlickMaxPauseMs || restBeforeLift > kFlickMaxPauseMs)
    DropMomentum();
}

void StepSliderByTimer() {
  SliderStateValues& s = Slider;
  if (s.SliderDone) return;
  if (s.KeySlide) {
    const int32_t next = s.KnobX + s.SliderStep;
    if (next >= s.SliderEnd) {
      s.KeySlide = 0;
      FireSliderEnd();
    } else {
      s.KnobX = next;
    }
    return;
  }
  if (s.KnobGrabbed || s.DragSumDx != 0.0 || s.DragSumDt != 0) return;
  // A knob that nobody holds springs back one step towards its rest, never past it.
  if (IsTwoWaySlider()) {
    if (Touch.AnswerHeld) return;
    if (s.KnobX > s.SliderMiddle)
      s.KnobX = std::max(s.KnobX - s.SliderStep, s.SliderMiddle);
    else if (s.KnobX < s.SliderMiddle)
      s.KnobX = std::min(s.KnobX + s.SliderStep, s.SliderMiddle);
    return;
  }
  s.KnobX = s.KnobX > s.SliderRest ? std::max(s.KnobX - s.SliderStep, s.SliderRest) : s.SliderRest;
}

void StepSliderInertia() {
  if (Slider.KnobGrabbed) return;
  if (Slider.DragSumDx == 0.0 || Slider.DragSumDt == 0) return;
  const double step = LockSettings.SliderInertia * 100.0 * Slider.DragSumDx / Slider.DragSumDt;
  // Truncated towards zero; a step beyond any screen is as good as the screen's width.
  const int32_t knobStep = std::fabs(step) > 1e6 ? (step > 0 ? 1000000 : -1000000) : static_cast<int32_t>(step);
  if (knobStep == 0) {
    DropMomentum();
    return;
  }
  SetSliderPosition(Slider.KnobX - knobStep);
  Slider.DragSumDx *= kInertiaDecay;
}

void SetSliderPosition(int32_t x) {
  if (Slider.SliderDone) return;
  if (IsTwoWaySlider()) {
    if (x >= Slider.SliderEnd)
      IgnoreAtTwoWayRight();
    else if (x > Slider.SliderRest)
      Slider.KnobX = x;
    else
      AnswerAtTwoWayLeft();
    return;
  }
  if (x < Slider.SliderEnd) {
    Slider.KnobX = x > Slider.SliderRest ? x : Slider.SliderRest;
    return;
  }
  FireSliderEnd();
}
