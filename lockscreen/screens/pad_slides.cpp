// SlideInPad and SlideOutPad.
#include "lockscreen/screens/pad_slides.h"

#include <cstdint>

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/pad_frames.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/frame_step.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/transition_frames.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/topbar/top_bar_status.h"
#include "lockscreen/window/lock_state.h"

namespace {

constexpr int kPadSlideFrames = 8;
constexpr uint8_t kPadSlideStep = 4;

// One frame of a pad slide: the lock screen's layers and picture, and the pad's place and
// opacities over them.
struct PadSlideFrame {
  uint8_t fg;
  uint8_t bg;
  int32_t padX;           // the pad's left edge
  uint8_t padOpacity;     // the pad's keys
  uint8_t padTextOpacity; // their labels
};

void DrawPadSlideFrame(const PadSlideFrame& f) {
  Display* screen = &LockState.LockDisplay;
  BeginFrame(screen);
  DrawLockScreenFrame(f.fg, f.bg);
  StepLockScreenFrame();
  StepBlinkCounters();  // the top bar blinks on while the pad slides
  DrawPasswordPad(f.padX, 0, f.padOpacity, f.padTextOpacity);  // the pad hangs from the top bar's rest
  EndFrame(screen);
  PresentFrame(screen);
}

}  // namespace

void SlideInPad(bool dim) {
  const bool wasSuspended = ResumeDisplayForTransition();
  const int32_t w = ScreenLayout.screenWidth;
  PadSlideFrame f{kOpaque, kOpaque, -w, 0, 0};
  const TransitionMoves moves = LeavingMoves(kPadSlideFrames);
  for (int frame = 1; frame <= kPadSlideFrames; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    f.fg = static_cast<uint8_t>(f.fg - kPadSlideStep);
    if (dim) f.bg = static_cast<uint8_t>(f.bg - kPadSlideStep);
    f.padX += w / kPadSlideFrames;
    f.padOpacity = static_cast<uint8_t>(kOpaque - f.fg);
    LockAnimation.glintPosition = kGlintHidden;  // caption and glint stay hidden while it leaves
    DrawPadSlideFrame(f);
    if (frame < kPadSlideFrames) WaitRestOfTransitionFrame(start);
  }
  ResetAfterTransition();
  RestoreLayoutAfterTransition();
  EndDisplayForTransition(wasSuspended);
}

void SlideOutPad(bool fade) {
  LockAnimation.glintPosition = 0;
  Slider.KnobX = Slider.SliderRest;
  Slider.DragSumDx = 0.0;
  Slider.DragSumDt = 0;
  LockAnimation.captionAlpha = 0;
  LockAnimation.clockAlpha = 0;
  const bool wasSuspended = ResumeDisplayForTransition();
  const int32_t w = ScreenLayout.screenWidth;
  PadSlideFrame f{0, static_cast<uint8_t>(fade ? 0 : kOpaque), 0, kOpaque, kOpaque};
  const TransitionMoves moves = EnteringMoves(kPadSlideFrames);
  for (int frame = 1; frame <= kPadSlideFrames; ++frame) {
    const DWORD start = BeginTransitionFrame();
    moves.Apply();
    f.fg = static_cast<uint8_t>(f.fg + kPadSlideStep);
    if (fade) f.bg = static_cast<uint8_t>(f.bg + kPadSlideStep);
    f.padX -= w / kPadSlideFrames;
    f.padOpacity = f.padTextOpacity = static_cast<uint8_t>(kOpaque - f.fg);
    DrawPadSlideFrame(f);
    // The clock stays hidden until the pad has gone; then it fades in.
    LockAnimation.clockAlpha = 0;
    if (frame < kPadSlideFrames) WaitRestOfTransitionFrame(start);
  }
  ResetAfterTransition();
  if (LockState.ScreenState == Screen_EmergencyDialer) CloseEmergencyPad();
  UnloadPasswordPad();  // the pad's pictures freed, the clock reloaded, the lock screen the screen again
  RestoreLayoutAfterTransition();
  EndDisplayForTransition(wasSuspended);
  Slider.SliderDone = 0;
  LockState.SliderAction = Action_Unlock;
}
