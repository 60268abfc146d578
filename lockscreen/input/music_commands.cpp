// The music player's commands.
#include "lockscreen/input/music_commands.h"

#include "lockscreen/input/touch_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/windows/window.h"

// Reaches the player through its window name: PostToFenu returns nothing, SendToFenu hands back a
// result, and SendMusicCommand posts first, then restarts the screen-off countdown and resets the
// press point to 0, 0.
void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam) { PostToPeer(kFenuWindowName, msg, wParam, lParam); }

LRESULT SendToFenu(UINT msg, WPARAM wParam, LPARAM lParam) { return SendToPeer(kFenuWindowName, msg, wParam, lParam); }

void SendMusicCommand(WPARAM id) {
  PostToFenu(WM_COMMAND, id, 0);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  Touch.PressX = 0;
  Touch.PressY = 0;
}
