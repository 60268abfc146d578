// Full-screen mode of the lock window.
#include "lockscreen/window/full_screen.h"

#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/shell/full_screen.h"

void EnterFullScreen() { SHFullScreen(LockState.LockWindow, LockSettings.FullScreenHideSet); }

void LeaveFullScreen() { SHFullScreen(LockState.LockWindow, LockSettings.FullScreenShowSet); }
