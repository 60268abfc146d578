// StepLockScreenFrame: the steps of the lock screen's layers after a frame.
#include "lockscreen/paint/frame_step.h"

#include "lockscreen/input/slider_state.h"
#include "lockscreen/paint/about_line.h"
#include "lockscreen/paint/appointment_lines.h"
#include "lockscreen/paint/last_call_line.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/lock_background.h"
#include "lockscreen/paint/paint_lock_screen.h"
#include "lockscreen/settings/lock_settings.h"

void StepLockScreenFrame() {
  StepLockBackground();
  if (!LockSettings.NoSoftKey) CaptionAlphaFromKnob();
  StepWeatherFade();
  StepCounterFades();
  StepAppointmentFade();
  StepLastCallLine();
  StepClockFade();
  // AnimationTick reads the stepped fades above and the about line's offset before its step.
  if (!Slider.SliderDone) AnimationTick();
  StepAboutLine();
}
