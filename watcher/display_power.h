// The display's power as the watcher switches it: through the display driver's video power
// escape, when the driver has it.
#pragma once

#include "platform/kernel/types.h"

// Kelo's or the watcher's own request to let the display go: clears `ReminderTick`; with
// `request` 1 while the display is on, switches it off.
void PoweringSuspend(BYTE request);
// Switches the display off (`off` 1) or on; nothing unless `DisplayPowerSupported`.
void SetDisplayPower(BYTE off);
