// The lock screen's input operations: the lock window (lock_input.cpp) stores every touch
// point in TouchX/TouchY (turned to the screen's orientation) and then calls exactly one of
// these for each touch-down, touch-up and key release, by the screen shown. They decide
// which element the finger or key is on and what it starts.
#pragma once

#include <cstdint>

#include "platform/types.h"

// Touch-down on any screen: the element under the finger is marked held.
void PressTouch();
// Touch-up on the caller, volume, pad, dialer and busy-SMS screens.
void ReleaseTouch();
// Touch-up on the lock screen when the knob was not grabbed: taps on counters, the clock,
// the music bar and the appointment lines.
void TapLockScreen();
// Touch-up on the power-off screen.
void ReleasePowerOffScreen();
// Touch-up on a notification panel when the knob was not grabbed: a long press dismisses it.
void DismissNotify();
// A hardware key released on any screen but the lock screen (already turned by
// RotateArrowKey).
void CheckReleasedButton(UINT key);
// The music keys on the lock screen with the music bar open: a volume key down changes the
// player's volume, an arrow or action key up skips or pauses.
void MusicVolumeByKey(UINT key);
void MusicKey(UINT key);
// Posts to the music player's window ("Fenu"); nothing without it.
void PostToFenu(UINT msg, WPARAM wParam, LPARAM lParam);
// The call is ignored with `key` (VK_F2, or VK_F4 the end key): the lock screen's timers
// stop, the watcher presses the key, and a busy SMS is offered afterwards when it is on and
// the caller is known.
void IgnoreCall(UINT key);
