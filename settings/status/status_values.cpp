// The status model and the watcher's status messages.
#include "settings/status/status_values.h"

#include "library/sound_profile.h"
#include "messages/message_numbers.h"

SettingsStatusValues SettingsStatus = {};

namespace {

constexpr BYTE kBluetoothIcon = 4;
constexpr BYTE kWifiIcon = 5;
constexpr BYTE kWiredHeadsetIcon = 6;
constexpr BYTE kConnectionsIcon = 7;
constexpr BYTE kHandsFreeIcon = 8;
constexpr BYTE kStereoIcon = 9;
constexpr WPARAM kBluetoothOnBit = 0x1;
constexpr WPARAM kWifiOnBit = 0x2;
constexpr WPARAM kHandsFreeBit = 0x10;
constexpr WPARAM kStereoBit = 0x4;

BYTE LowByte(WPARAM value) { return static_cast<BYTE>(value & 0xFF); }

BYTE BluetoothHeadsetIcon(WPARAM bits) {
  if (bits & kStereoBit) return kStereoIcon;
  if (bits & kHandsFreeBit) return kHandsFreeIcon;
  return 0;
}

}  // namespace

void ReadSoundProfile() { SettingsStatus.icons[Slot_SoundProfile] = ReadSoundProfileIcon(); }

bool ApplyStatusMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  SettingsStatusValues& s = SettingsStatus;
  switch (msg) {
    case WM_UpdateBattery:
      s.batteryPercent = LowByte(wParam);
      s.externalPower = static_cast<BYTE>(lParam & 0xFF);
      return true;
    case WM_ChangeSignalStrength: s.signal = LowByte(wParam); return true;
    case WM_CHANGE_SN_PHONEOPERATORNAME: return true;
    case WM_CHANGE_SN_PHONERINGER: ReadSoundProfile(); return true;
    case WM_CHANGE_SN_BLUETOOTH: s.icons[Slot_Bluetooth] = (wParam & kBluetoothOnBit) ? kBluetoothIcon : 0; return true;
    case WM_CHANGE_SN_WIFI: s.icons[Slot_Wifi] = (wParam & kWifiOnBit) ? kWifiIcon : 0; return true;
    case WM_CHANGE_BT_HEADPHONE: s.icons[Slot_Headset] = wParam ? kHandsFreeIcon : 0; return true;
    case WM_CHANGE_BT_MSHEADPHONE: s.icons[Slot_Headset] = BluetoothHeadsetIcon(wParam); return true;
    case WM_CHANGE_HEADPHONE: s.icons[Slot_Headset] = wParam ? kWiredHeadsetIcon : 0; return true;
    case WM_CHANGE_CONNECTIONSCOUNT: s.icons[Slot_Connections] = wParam ? kConnectionsIcon : 0; return true;
    case WM_CHANGE_CELLSYSTEMCONNECTED: s.dataLevel = LowByte(wParam); return true;
    default: return false;
  }
}
