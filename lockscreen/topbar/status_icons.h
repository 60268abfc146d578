// The top bar's status icons (`StatusIcons` of window/kept_values.h) and the data
// technology, read from the phone's state values at start-up; afterwards the watcher's
// messages change them.
#pragma once

#include "platform/kernel/types.h"

// The headset slot for Bluetooth's headset bits: 0x10 a hands-free headset (8), 0x4 a stereo
// headset (9, which wins when both are set), 0 without either.
BYTE BluetoothHeadsetIcon(DWORD bits);
// Slot 0: the sound profile (silent, sound on or vibrate).
void ReadSoundProfile();
// Every slot and the data-technology index, from HKLM "System\State\...".
void UpdateStatusIcons();
