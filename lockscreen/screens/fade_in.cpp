// FadeInStart: the lock screen comes up and takes the lock.
#include "lockscreen/screens/fade_in.h"

#include "library/display.h"
#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/screens/screen_slides.h"
#include "lockscreen/settings/lock_time.h"
#include "lockscreen/skin/wallpaper.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/windows/window.h"

void FadeInStart(bool slideIn) {
  if (LockSettings.DebugOn) LogPrintf(u"FadeInStart %d", slideIn ? 1 : 0);
  HWND front = GetForegroundWindow();
  if (front != LockState.LockWindow) {
    if (LockSettings.DebugOn) LogPrintf(u"FG is 0%X", HwndToId(front));
    SetForegroundWindow(LockState.LockWindow);
  }
  EnterFullScreen();
  ResumeDisplay(&LockState.LockDisplay);
  // The PIN's grace time starts with this lock; after a call that relocks, the lock before
  // the call still counts.
  if (!LockState.RelockAfterCall && ReadLastLockTime() == 0) SaveLastLockTime(GetCurrentSeconds());
  LockState.RelockAfterCall = 0;
  Wallpapers.FramePosition = 1.0;  // an animated wallpaper starts from its first frame
  if (slideIn) SlideInScreen(true);
  SetAllTimer();
  PostToWatcher(WM_Locked, 0, 0);
  LockState.LockActive = 1;
}
