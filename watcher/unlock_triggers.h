// The phone's own events that unlock or lock: the stylus taken out or put back, and the
// screen turned (the platform's orientation reset, WM_SETTINGCHANGE 0x3002).
#pragma once

#include "platform/kernel/types.h"

// The WM_SETTINGCHANGE wParam of the platform's screen-orientation reset.
inline constexpr WPARAM kOrientationReset = 0x3002;

// WM_StylusChanged: `StylusOut` := the low byte. Out: with `StylusOutUnlock`, DelayUnlock.
// In: with `StylusOutUnlock` and `StylusInLock` both on, LockNow.
void OnStylusChanged(WPARAM status);
// WM_SETTINGCHANGE: the orientation reset with `UnlockOnRotate` on: DelayUnlock; anything
// else: nothing.
void OnSettingChange(WPARAM what);
