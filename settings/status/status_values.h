// The status model of the settings program's status bar: the icons in their five slots,
// the data level, the battery and the signal, as the watcher's broadcasts and the phone's
// sound profile set them.
#pragma once

#include "platform/kernel/types.h"

enum StatusSlot : BYTE {
  Slot_SoundProfile = 0,  // 1 silent, 2 sound on, 3 vibrate
  Slot_Bluetooth = 1,     // 4 on, 0 off
  Slot_Wifi = 2,          // 5 on, 0 off
  Slot_Headset = 3,       // 6 wired, 8 hands-free, 9 stereo, 0 none
  Slot_Connections = 4,   // 7 while a connection is open, 0 none
  Slot_Count = 5,
};

struct SettingsStatusValues {
  BYTE icons[Slot_Count];
  BYTE dataLevel;       // 0 none, 1-7
  BYTE signal;          // the raw signal strength the watcher sent, 0-100
  BYTE batteryPercent;  // 0 until the watcher answers
  BYTE externalPower;   // 0 or 1
};

extern SettingsStatusValues SettingsStatus;

// The phone's sound profile into slot 0.
void ReadSoundProfile();
// Applies one of the watcher's status messages (WM_UpdateBattery and the broadcasts) to the
// model; false for any other message. The redraw is the caller's.
bool ApplyStatusMessage(UINT msg, WPARAM wParam, LPARAM lParam);
