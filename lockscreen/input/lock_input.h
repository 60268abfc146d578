// The lock window's keys and touches: each is turned to the screen's logical orientation
// and handed, by the screen shown, to the touch and key operations of this room (press,
// release, tap, dismiss, the released keys, the music keys), the slider (slider_motion.h)
// and the screens that own them.
#pragma once

#include "platform/kernel/types.h"

// WM_KEYDOWN and WM_KEYUP; wParam the virtual key, lParam the key data.
void HandleLockKeyDown(WPARAM key, LPARAM lParam);
void HandleLockKeyUp(WPARAM key);
// A finger goes down (WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN), moves
// (WM_MOUSEMOVE) or is lifted (WM_LBUTTONUP); lParam is x | y << 16.
void HandleLockTouchDown(LPARAM lParam);
void HandleLockTouchMove(LPARAM lParam);
void HandleLockTouchUp(LPARAM lParam);
