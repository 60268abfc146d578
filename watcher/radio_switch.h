// The phone's radios through the shell's radio functions of ossvcs.dll, loaded at start-up
// and kept until exit: the watcher switches the Bluetooth radio off when it closes the music
// player for unplugged headphones (`HPcloseFenu` 2).
#pragma once

#include "platform/kernel/types.h"
#include "platform/radio/radio.h"

inline constexpr DWORD kBluetoothRadio = RADIODEVICES_BLUETOOTH;
inline constexpr DWORD kRadioOff = 0;
inline constexpr DWORD kRadioOn = 1;

// SetRadioState's results.
inline constexpr int kRadioSwitched = 0;
inline constexpr int kNoRadioList = -1;     // the functions or the device list are missing
inline constexpr int kRadioChangeFailed = -2;

// Loads "ossvcs.dll" and looks up its exports by ordinal 276, 273 and 280, in this order;
// false (the library stays loaded) at the first one missing or when the library is missing.
bool LoadRadioFunctions();
// Frees the library at exit.
void FreeRadioFunctions();

// Switches every radio of `type`, in list order, to `state` (ChangeRadioState with 1 as its
// third argument). kRadioSwitched (also for an empty list or none of the type),
// kNoRadioList, or kRadioChangeFailed when the last change made failed.
int SetRadioState(DWORD type, DWORD state);
