// The music player's commands from touches.
#include "lockscreen/input/music_commands.h"

#include "lockscreen/input/touch_and_keys.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_timers.h"
#include "messages/peer_windows.h"
#include "messages/program_names.h"
#include "platform/window.h"

LRESULT SendToFenu(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND fenu = FindPeerWindow(kFenuWindowName);
  return fenu ? SendMessageW(fenu, msg, wParam, lParam) : 0;
}

void SendMusicCommand(WPARAM id) {
  PostToFenu(WM_COMMAND, id, 0);
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  Touch.PressX = 0;
  Touch.PressY = 0;
}

