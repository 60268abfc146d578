// The battery's state as the watcher hands it on: WM_UpdateBattery with the percent and
// the AC line to Kelo and the registered clients, or to the picture viewer "QxV".
#pragma once

void BroadcastBattery();
void PostBatteryToViewer();
