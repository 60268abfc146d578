// The phone's state values as the status bars of the lock screen, the settings program and
// the chooser read them: the five status icons and their cells in the skin's icon strip, the
// data technology's level, the signal bars and the operator line's name. Each program keeps
// the values in its own record; the rules of reading them live here once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

// ---- the status icons: five slots, each holding the icon it shows (0 none) ----
inline constexpr int kStatusIconCount = 5;
inline constexpr int kIconSoundProfile = 0;  // the sound-profile reader's (library/sound_profile.h)
inline constexpr int kIconBluetooth = 1;     // 4 on, 0 off
inline constexpr int kIconWifi = 2;          // 5 on, 0 off
inline constexpr int kIconHeadset = 3;       // 6 wired, 8 Bluetooth hands-free, 9 Bluetooth stereo, 0 none
inline constexpr int kIconConnections = 4;   // 7 with at least one connection, else 0

inline constexpr BYTE kBluetoothOnIcon = 4;
inline constexpr BYTE kWifiOnIcon = 5;
inline constexpr BYTE kWiredHeadsetIcon = 6;
inline constexpr BYTE kConnectionsIcon = 7;
inline constexpr BYTE kBluetoothHeadsetIcon = 8;
inline constexpr BYTE kBluetoothStereoIcon = 9;

// Where icon n lies in the icon strip (system.png, stsystem.png): x and width in units
// (ScalePixels), each icon the strip's full height. Cell 0 is the battery's frame.
struct StatusIconCell {
  int32_t x, width;
};
inline constexpr StatusIconCell kStatusIconCells[] = {{0, 21},   {23, 18},  {45, 18},  {66, 18},  {89, 13},
                                                      {110, 21}, {152, 17}, {170, 18}, {188, 17}, {206, 17}};
inline constexpr int kStatusIconCellCount = sizeof kStatusIconCells / sizeof kStatusIconCells[0];

// The headset slot for Bluetooth's headset bits: 0x10 a hands-free headset (8), 0x4 a stereo
// headset (9, which wins when both are set), 0 without either.
BYTE BluetoothHeadsetIcon(DWORD bits);
// Every slot (the sound profile's included) and the data technology's level (the highest of
// the low seven bits of "Cellular System Connected", 0 none), from the phone's state values;
// a value that cannot be read counts as 0.
void ReadStatusIcons(BYTE icons[kStatusIconCount], BYTE* dataLevel);
// The slot and icon a status message of the watcher sets (Bluetooth, Wi-Fi, the three headset
// messages, the connections count); false for any other message.
bool StatusIconOfMessage(UINT msg, WPARAM wParam, int* slot, BYTE* icon);

// ---- the signal ----
// HKLM "System\State\Phone" "Signal Strength Raw"; 0 when it cannot be read.
DWORD ReadSignalStrength();
// The bars, 0 to 5, of a raw strength: (raw + 5, kept to a byte) / 20.
BYTE SignalBarsOf(BYTE raw);

// ---- the operator line ----
enum OperatorKind : BYTE {
  Operator_RadioOff,   // flight mode: the phone's radio is off
  Operator_NoService,  // no operator name can be read
  Operator_Named,      // the name, white space trimmed at both ends
};
// Reads HKLM "System\State\Phone" "Status" and "Current Operator Name" into `name`
// (`units` UTF-16 units with the terminator; empty unless named).
OperatorKind ReadOperator(WCHAR* name, size_t units);
// "<folder>\gfx\operator\<name>.png", the skin's picture of an operator; false, and no path,
// for a name that is not one plain file name (it would lead out of the operator folder) or a
// path that does not fit.
bool OperatorPicturePath(const WCHAR* folder, const WCHAR* name, WCHAR* path, size_t units);
// The name's limit as text: 12 characters, 9 beside the data or connections icon.
size_t OperatorTextLimit(bool besideIcon);
// The name shortened in place to `limit` characters: a longer one keeps limit - 2 of them
// and "...".
void ShortenOperatorText(WCHAR* text, size_t limit);
