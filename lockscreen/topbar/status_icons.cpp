// Reading the top bar's status icons.
#include "lockscreen/topbar/status_icons.h"

#include "library/number_helpers.h"
#include "library/sound_profile.h"
#include "lockscreen/window/kept_values.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"

namespace {

const WCHAR* const kHardware = u"System\\State\\Hardware";
// The Bluetooth stack's power key: when it is there, its profile mask tells of a headset.
const WCHAR* const kBluetoothStackKey = u"SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode";

// Bluetooth's bits: 0x1 on, 0x4 a stereo headset, 0x10 a hands-free headset.
constexpr DWORD kBluetoothOn = 0x01;
constexpr DWORD kBluetoothStereo = 0x04;
constexpr DWORD kBluetoothHandsFree = 0x10;
constexpr DWORD kWifiConnected = 0x02;
constexpr DWORD kStackHeadsetProfiles = 0x09;

DWORD ReadStateDword(const WCHAR* key, const WCHAR* name) {
  DWORD value = 0;
  if (FAILED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, key, name, &value))) return 0;
  return value;
}

BYTE HeadsetIcon(DWORD bluetooth) {
  HKEY stack = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kBluetoothStackKey, 0, KEY_READ, &stack) == ERROR_SUCCESS) {
    RegCloseKey(stack);
    return (ReadStateDword(kBluetoothStackKey, u"ActiveProfileMask") & kStackHeadsetProfiles) ? kWiredHeadsetIcon
                                                                                               : 0;
  }
  if (BYTE icon = BluetoothHeadsetIcon(bluetooth)) return icon;
  return ReadStateDword(kHardware, u"Headset") ? kWiredHeadsetIcon : 0;
}

}  // namespace

BYTE BluetoothHeadsetIcon(DWORD bits) {
  BYTE icon = (bits & kBluetoothHandsFree) ? kBluetoothHeadsetIcon : 0;
  if (bits & kBluetoothStereo) icon = kBluetoothStereoIcon;
  return icon;
}

void ReadSoundProfile() { Kept.StatusIcons[kIconSoundProfile] = ReadSoundProfileIcon(); }

void UpdateStatusIcons() {
  ReadSoundProfile();
  const DWORD bluetooth = ReadStateDword(kHardware, u"Bluetooth");
  Kept.StatusIcons[kIconBluetooth] = (bluetooth & kBluetoothOn) ? kBluetoothOnIcon : 0;
  Kept.StatusIcons[kIconWifi] = (ReadStateDword(kHardware, u"Wifi") & kWifiConnected) ? kWifiOnIcon : 0;
  Kept.StatusIcons[kIconHeadset] = HeadsetIcon(bluetooth);
  Kept.StatusIcons[kIconConnections] =
      ReadStateDword(u"System\\State\\Connections", u"Count") ? kConnectionsIcon : 0;
  Kept.DataConnectionLevel =
      static_cast<BYTE>(HighestBitIndex(ReadStateDword(u"System\\State\\Phone", u"Cellular System Connected")));
}
