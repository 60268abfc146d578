// The battery's state as the watcher hands it on: WM_UpdateBattery with the percent and
// the AC line to Kelo and the registered clients, to the picture viewer "QxV", or to the
// window that asked.
#pragma once

#include "platform/kernel/types.h"

void BroadcastBattery();
void PostBatteryToViewer();
// WM_QueryBattery: WM_UpdateBattery to the asking window wParam; wParam 0 answers nobody.
void OnQueryBattery(WPARAM asking);
