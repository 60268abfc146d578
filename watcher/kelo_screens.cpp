// OnVolumeControl, OnPowerOffScreen and OnEmergencyPad.
#include "watcher/kelo_screens.h"

#include "watcher/watcher_state.h"

void OnVolumeControl(WPARAM open) { Watcher.VolumeKeyMode = open != 0 ? 1 : 0; }

void OnPowerOffScreen(WPARAM closed) { Watcher.PowerOffScreen = closed == 0 ? 1 : 0; }

void OnEmergencyPad(WPARAM shown) { Watcher.EmergencyPad = shown == 1 ? 1 : 0; }
