// TurnOffLCD: a screen-off timer expired on the lock screen.
#include "lockscreen/screens/screen_off.h"

#include "library/blit.h"
#include "library/display.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/redraw_screen.h"
#include "lockscreen/screens/pad_slides.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"

void TurnOffLCD(bool blankOnly) {
  if (IsPadScreen(LockState.ScreenState)) {
    SlideOutPad(false);
    LockAnimation.clockAlpha = kOpaque;  // the clock shows at once
  }
  All2Normal();
  ResumeDisplay(&LockState.LockDisplay);
  RedrawScreen(kOpaque, kOpaque);  // the last frame before the display goes
  KillAllTimer(0);
  PostToWatcher(blankOnly ? WM_OffDisplay : WM_SuspendRequest, 0, 0);
}
