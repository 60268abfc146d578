// Vibrating through the notification LED that drives the phone's vibrator. The
// watcher vibrates for the lock screen (WM_Vibrate), when a call connects and from its
// sleep-timer listener; the settings program plays a sample.
#pragma once

#include "platform/kernel/types.h"

// No LED is used to vibrate.
inline constexpr BYTE kNoVibrationLed = 255;

// The program's `VibrationLED`: the index of the LED that vibrates, kNoVibrationLed for
// none (until the program's settings reader stores its value here).
extern BYTE VibrationLED;

// Vibrates for `milliseconds` through the LED VibrationLED: switches it on, sleeps on the
// calling thread and switches it off again, so the caller's thread is blocked for the
// whole vibration. Nothing happens for kNoVibrationLed. With `DebugOn` it logs
// "Vibrate %d(%d)" with the duration and the index. When the LED cannot be switched on
// (an index the phone does not have) nothing vibrates, and it neither sleeps nor
// switches it off.
void Vibrate(DWORD milliseconds);
