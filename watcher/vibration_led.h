// Which notification LED vibrates the phone.
#pragma once

#include "platform/kernel/types.h"

// The index of the LED used for vibration: the LED driver's count minus one, taken modulo
// 256 (a count of 0 gives 255), or 255 (no LED) when the driver cannot be asked.
// Logs "Get Vibrate LED %d" with `DebugOn`.
BYTE FindVibrationLed();
