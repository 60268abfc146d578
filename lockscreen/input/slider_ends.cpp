// The slider's ends, its freeze and its reset.
#include "lockscreen/input/slider_ends.h"

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/input/slider_reset.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/screens/shutdown_to_normal.h"
#include "lockscreen/screens/unlock.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"

namespace {

// The screens whose slider unlocks: the lock screen and the notification panels over it.
bool IsUnlockScreen(BYTE state) {
  return state == Screen_Locked || state == Screen_Reminder || state == Screen_Message ||
         state == Screen_MissedCalls || state == Screen_Tasks;
}

// A switched-off phone needs a moment; the window thread waits for it.
constexpr DWORD kSwitchOffWaitMs = 1000;
constexpr int32_t kPowerOffFadeStep = 4;

}  // namespace

void FireSliderEnd() {
  if (IsSlideToAnswer()) {
    AnswerAtSliderEnd();
  } else if (LockState.ScreenState == Screen_PowerOff) {
    PowerOffFromSlider();
  } else if (IsUnlockScreen(LockState.ScreenState)) {
    RequestUnlock(0);
  } else {
    Slider.KeySlide = 0;
    Slider.DragSumDx = 0.0;
    Slider.DragSumDt = 0;
  }
}

void AnswerAtSliderEnd() {
  FreezeSlider(Slider.SliderEnd);
  Touch.AnswerHeld = 1;
  AnswerCall();
}

void AnswerAtTwoWayLeft() {
  FreezeSlider(Slider.SliderRest);
  Touch.AnswerHeld = 1;
  AnswerCall();
}

void IgnoreAtTwoWayRight() {
  FreezeSlider(Slider.SliderEnd);
  Touch.AnswerHeld = 1;
  SetTimer(LockState.LockWindow, kTimerIgnore, 0, nullptr);
}

void AnswerCall() {
  KillAllTimer(0);
  SetTimer(LockState.LockWindow, kTimerAnswer, 0, nullptr);
}

void PowerOffFromSlider() {
  RedrawWithHaptic();
  FreezeSlider(Slider.SliderEnd);
  RedrawScreen(kOpaque, kOpaque);
  FadeOutScreen(&LockState.LockDisplay, kPowerOffFadeStep);
  KillAllTimer(1);
  // The watcher answers 1 only when it started switching the phone off.
  if (SendToWatcher(WM_DeviceOff, 0, 0) == 0) {
    ResetSlider();
    ShutDown2Normal(1);
    return;
  }
  Sleep(kSwitchOffWaitMs);
}
