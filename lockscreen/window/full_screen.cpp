// Full-screen mode of the lock window.
#include "lockscreen/window/full_screen.h"

#include "library/display.h"
#include "library/log_file.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "platform/shell/full_screen.h"
#include "platform/windows/window.h"

// Switches the shell's full-screen state and brings the lock window forward, using the window,
// display and screen size that start-up stored beforehand.
void EnterFullScreen() { SHFullScreen(LockState.LockWindow, LockSettings.FullScreenHideSet); }

void LeaveFullScreen() { SHFullScreen(LockState.LockWindow, LockSettings.FullScreenShowSet); }

void SetSlideForeground() {
  if (LockSettings.DebugOn) LogPrintf(u"SetSlideForeground");
  HWND front = GetForegroundWindow();
  if (front != LockState.LockWindow) {
    if (LockSettings.DebugOn) LogPrintf(u"FG is 0%X", static_cast<uint32_t>(HwndToId(front)));
    SetForegroundWindow(LockState.LockWindow);
  }
  // Runs even when the lock window was already in front, so the shell's hide flags are applied
  // again on each call.
  EnterFullScreen();
  // StartDisplay leaves the display suspended; drawing needs this resume.
  ResumeDisplay(&LockState.LockDisplay);
}

// Needs TakeScreenSizeAndAngle to have filled ScreenLayout first.
void SendScreenSize() {
  PostToWatcher(WM_RequestState, static_cast<WPARAM>(ScreenLayout.screenWidth),
                static_cast<LPARAM>(ScreenLayout.screenHeight));
}
