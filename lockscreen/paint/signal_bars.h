// The signal bars of the top bar: the phone's raw signal strength (0 to 100) turned into
// 0 to 5 bars.
#pragma once

#include "platform/kernel/types.h"

// HKLM "System\State\Phone" "Signal Strength Raw"; 0 when it cannot be read.
DWORD GetSignalStrength();
// bars = ((raw + 5) modulo 256) / 20: 0-14 none, 15-34 one, ... 95-100 five.
void SetSignalBars(BYTE raw);
