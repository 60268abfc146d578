// The full-screen battery over the lock screen's background.
#pragma once

#include <cstdint>

// Shown while charging, while it fades out, or always (ShowBattery 2).
bool IsBatteryScreenShown();
// The battery pictures over black or the wallpaper with brightness bg, and the gauge.
void DrawBatteryScreen(uint8_t bg);
// Once per frame that drew it: the gauge fills while charging, the screen fades in or out,
// and once it is gone its pictures are freed.
void StepBatteryScreen();
