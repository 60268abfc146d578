// Whether the phone runs on external power, as the watcher's battery updates report it
// (WM_UpdateBattery's lParam 1; any other value is battery). The screen-off timers pick
// their time and blank mode by it.
#pragma once

#include "platform/types.h"

extern BYTE OnExternalPower;
