// The full-screen battery's pictures (shown while charging, or always with ShowBattery 2):
// one level picture when the skin has battery0.png (battery0.png, battery10.png, ...
// battery100.png by the percent), otherwise the gauge pieces battery1.png, battery2.png,
// battery3.png set side by side with the gauge batteryg.png and the charging mark
// batteryc.png. The surfaces are the battery screen's of the panel surfaces.
#pragma once

#include "platform/kernel/types.h"

// Loads the pictures for BatteryPercent and places them centred on the screen.
void LoadBatteryImages();
// Releases all five pictures with their buffers.
void FreeBatteryImages();
