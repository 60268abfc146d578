// The slider's freeze and reset.
#include "lockscreen/input/slider_reset.h"

#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/lock_animation.h"

void FreezeSlider(int32_t end) {
  Slider.KnobX = end;
  Slider.KnobGrabbed = 0;
  // Makes SetSliderPosition and StepSliderByTimer return early, so the end cannot fire again
  // before ResetSlider.
  Slider.SliderDone = 1;
  LockAnimation.glintPosition = kGlintHidden;
}

void ResetSlider() {
  LockAnimation.glintPosition = 0;
  Slider.KnobX = Slider.SliderRest;
  // FreezeSlider leaves a flick's momentum in place; kept here, it could carry the knob off again
  // once SliderDone clears.
  Slider.DragSumDx = 0.0;
  Slider.DragSumDt = 0;
  LockAnimation.captionAlpha = 0;
  Slider.SliderDone = 0;
}
