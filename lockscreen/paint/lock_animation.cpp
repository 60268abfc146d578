// The lock screen's animation values and their per-frame steps.
#include "lockscreen/paint/lock_animation.h"

#include "library/blit.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"

LockAnimationValues LockAnimation;

namespace {

// Whether anything on the lock screen still moves, so that the redraw timer must go on.
bool AnythingMoves() {
  const LockAnimationValues& a = LockAnimation;
  return Panels.LastCallLineShown || Panels.BatteryPowerState != 0 ||
         (LockSettings.GifEndless && Wallpapers.FrameCount >= 2) || a.clockAlpha != kOpaque || Panels.MusicBarOpen || MusicBar.fade != 0 ||
         a.batteryAlpha < kOpaque || a.appointmentAlpha < kOpaque || Slider.KnobX != Slider.SliderRest ||
         a.aboutScrollOffset > -static_cast<double>(Panels.AboutLine.width) || LockState.ScreenState != Screen_Locked;
}

}  // namespace

void ResetLockAnimation() { LockAnimation = LockAnimationValues{}; }

void CaptionAlphaFromKnob() {
  LockAnimationValues& a = LockAnimation;
  if (Slider.KnobX == Slider.SliderRest) {
    a.captionAlpha = kOpaque;
    return;
  }
  int32_t unit = LayoutConstants.unit > 0 ? LayoutConstants.unit : 1;
  int32_t v = 2 * ((Slider.KnobX - Slider.SliderRest) / unit);
  if (v > kOpaque) {
    a.captionAlpha = 0;
    a.glintPosition = 0;
    return;
  }
  // Byte arithmetic: a knob left of its rest gives values above 32, which draw opaque.
  a.captionAlpha = static_cast<BYTE>(kOpaque - static_cast<BYTE>(v));
}

void AdvanceGlint() {
  LockAnimation.glintPosition += kGlintStep;
  if (LockAnimation.glintPosition > kGlintLastPosition) LockAnimation.glintPosition = 0;
}

void AnimationTick() {
  LockAnimationValues& a = LockAnimation;
  bool keepRunning = false;
  if (a.glintPassCounter > kGlintPasses) {
    LockState.RedrawPending = 0;
  } else {
    // The glint sweeps only over a caption at rest that nobody holds.
    if (!Slider.KnobGrabbed && Slider.KnobX == Slider.SliderRest) {
      AdvanceGlint();
      if (a.glintPosition == 0) a.glintPassCounter += 1;  // a sweep has ended
    }
    keepRunning = true;
  }
  StepBlinkCounters();
  if (keepRunning || AnythingMoves()) {
    RequestRedraw(0);
  } else {
    LockState.RedrawPending = 0;
    KillScreenTimer();
  }
}

void ResetUnreadHighlights() {
  for (int i = 0; i < kUnreadCounterCount; ++i) {
    if (Kept.UnreadCounters[i].count > 0) {
      Kept.UnreadCounters[i].highlight = 24;
      LockAnimation.counterTextAlpha[i] = kOpaque;
    } else if (!LockState.LockActive) {
      Kept.UnreadCounters[i].highlight = 0;
      LockAnimation.counterTextAlpha[i] = 0;
    }
  }
}
