// Vibrating through the notification LED that drives the phone's vibrator: which LED that
// is, switching an LED on and off, and the vibration itself. The watcher vibrates for the
// lock screen (WM_Vibrate), when a call connects and from its sleep-timer listener; the
// settings program plays a sample.
#pragma once

#include "platform/kernel/types.h"

// No LED is used to vibrate.
inline constexpr BYTE kNoVibrationLed = 255;

// The largest LED index the settings program offers when the phone cannot tell its LEDs.
inline constexpr BYTE kUnknownLedMax = 100;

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

// Switches the LED `led` on (LedOn) or off (LedOff) through NLedSetDevice; every other field
// of the settings record is 0. The platform call's result.
BOOL LedOn(BYTE led);
BOOL LedOff(BYTE led);

// The LED that vibrates: the last of the phone's LEDs, that is the LED driver's count minus
// one as a byte (a count of 0 gives 255, no LED), or kNoVibrationLed when the driver cannot
// be asked. With `ledMax` (the settings program's largest choice) that is set to the same
// index, or to kUnknownLedMax when the driver cannot be asked.
BYTE FindVibrationLed(BYTE* ledMax = nullptr);
