// The power-notification thread: it reads the power manager's transitions and battery
// changes from a message queue and hands each to the lock decisions (power_messages.h),
// until the watcher's power stop event is set.
#pragma once

#include "platform/kernel/types.h"

// The thread's start routine; its argument is its stop event (null: the watcher's).
DWORD PowerNotifyThread(LPVOID);
// `AcOnline` (0 or 1) and `BatteryPercent` from the power manager's status.
void ReadPowerStatus();
