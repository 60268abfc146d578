// Full-screen mode of the lock window.
#include "lockscreen/full_screen.h"

#include "lockscreen/lock_settings.h"
#include "lockscreen/lock_state.h"
#include "platform/shell/full_screen.h"

// Switches the lock window into and out of full screen, with the SHFullScreen flags for each taken
// from the settings.
void EnterFullScreen() { SHFullScreen(LockWindow, LockSettings.FullScreenHideSet); }

void LeaveFullScreen() { SHFullScreen(LockWindow, LockSettings.FullScreenShowSet); }
