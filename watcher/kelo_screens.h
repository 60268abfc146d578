// What Kelo tells the watcher of its own screens: the volume control, the power-off screen
// and the emergency dialer's pad open or closed. The power thread and the dial request
// read these flags.
#pragma once

#include "platform/kernel/types.h"

// WM_VolumeControl: `VolumeKeyMode` := (wParam != 0).
void OnVolumeControl(WPARAM open);
// WM_ShutDown: `PowerOffScreen` := (wParam == 0); 0 is the screen opened, 1 closed.
void OnPowerOffScreen(WPARAM closed);
// WM_EmergencyPad: `EmergencyPad` := (wParam == 1).
void OnEmergencyPad(WPARAM shown);
