// The battery as the watcher reports it (WM_UpdateBattery): its percent and power source,
// the gauge's colour (light grey, red at 20 % and below, green on external power), the
// percentage text with `DigitalBattery`, the blink while charging and the full-screen battery's
// pictures.
#pragma once

#include "platform/kernel/types.h"

// Power states: on battery, on external power, on external power and full (no more blink).
enum : BYTE {
  Power_Battery = 0,
  Power_External = 1,
  Power_ExternalFull = 2,
};

// `externalPower` is 1 only on external power (an unknown source counts as battery). A
// change of the power source restarts the screen-off countdown while the lock screen is in
// front, since its time depends on the source.
void UpdateBattery(BYTE percent, BYTE externalPower);
