// The shell's full-screen mode of a window: which of the task bar, the input-panel
// button and the start icon the window shows while it is in front.
#pragma once

#include "platform/kernel/types.h"

#define SHFS_SHOWTASKBAR 0x0001
#define SHFS_HIDETASKBAR 0x0002
#define SHFS_SHOWSIPBUTTON 0x0004
#define SHFS_HIDESIPBUTTON 0x0008
#define SHFS_SHOWSTARTICON 0x0010
#define SHFS_HIDESTARTICON 0x0020

// Applies the show and hide bits of `state` to the window's full-screen state and adds a
// "fullscreen" entry (window and state) to the device's journal. FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window, FALSE with
// ERROR_INVALID_PARAMETER when a part is both shown and hidden.
BOOL SHFullScreen(HWND hwnd, DWORD state);

namespace platform {
// The hidden parts of the window (SHFS_HIDE... bits) as this process last set them; 0 for
// a window it never set.
DWORD FullScreenHiddenParts(HWND hwnd);
}  // namespace platform
