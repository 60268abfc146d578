// Reading the phone's state values for the status bars.
#include "library/phone_status.h"

#include "library/file_helpers.h"
#include "library/number_helpers.h"
#include "library/sound_profile.h"
#include "library/text_helpers.h"
#include "messages/message_numbers.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Turns the phone's state values in the registry into icon numbers, a data level, signal strength
// and operator text. ReadStatusIcons reads the whole set, while StatusIconOfMessage works out one
// slot from a change message alone, so the two share bit masks and icon constants and must change
// together. Nothing is kept between calls: each reader goes to the registry again.
const WCHAR* const kHardware = u"System\\State\\Hardware";
const WCHAR* const kPhone = u"System\\State\\Phone";
// The Bluetooth stack's power key: when it is there, its profile mask tells of a headset.
const WCHAR* const kBluetoothStackKey = u"SOFTWARE\\WIDCOMM\\BTConfig\\Platform\\PowerMode";

// Bluetooth's bits: 0x1 on, 0x4 a stereo headset, 0x10 a hands-free headset.
constexpr DWORD kBluetoothOn = 0x01;
constexpr DWORD kBluetoothStereo = 0x04;
constexpr DWORD kBluetoothHandsFree = 0x10;
constexpr DWORD kWifiConnected = 0x02;
constexpr DWORD kStackHeadsetProfiles = 0x09;
constexpr DWORD kRadioOff = 0x10;

constexpr size_t kOperatorLimit = 12;
constexpr size_t kOperatorLimitBesideIcon = 9;

// A value that cannot be read gives 0, so callers cannot tell it from a stored 0.
DWORD ReadStateDword(const WCHAR* key, const WCHAR* name) {
  DWORD value = 0;
  if (FAILED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, key, name, &value))) return 0;
  return value;
}

// The sources are asked in a fixed order. Where the stack's key opens, its mask alone decides,
// even when it gives no icon; otherwise the Bluetooth bits come before the wired headset's value.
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

// Stereo is tested last and so wins: 0x14 gives the stereo icon, 0x10 the hands-free one and 0x01
// none.
BYTE BluetoothHeadsetIcon(DWORD bits) {
  BYTE icon = (bits & kBluetoothHandsFree) ? kBluetoothHeadsetIcon : 0;
  if (bits & kBluetoothStereo) icon = kBluetoothStereoIcon;
  return icon;
}

void ReadStatusIcons(BYTE icons[kStatusIconCount], BYTE* dataLevel) {
  icons[kIconSoundProfile] = ReadSoundProfileIcon();
  const DWORD bluetooth = ReadStateDword(kHardware, u"Bluetooth");
  icons[kIconBluetooth] = (bluetooth & kBluetoothOn) ? kBluetoothOnIcon : 0;
  icons[kIconWifi] = (ReadStateDword(kHardware, u"Wifi") & kWifiConnected) ? kWifiOnIcon : 0;
  icons[kIconHeadset] = HeadsetIcon(bluetooth);
  icons[kIconConnections] = ReadStateDword(u"System\\State\\Connections", u"Count") ? kConnectionsIcon : 0;
  *dataLevel = static_cast<BYTE>(HighestBitIndex(ReadStateDword(kPhone, u"Cellular System Connected")));
}

bool StatusIconOfMessage(UINT msg, WPARAM wParam, int* slot, BYTE* icon) {
  switch (msg) {
    case WM_CHANGE_SN_BLUETOOTH: *slot = kIconBluetooth; *icon = (wParam & kBluetoothOn) ? kBluetoothOnIcon : 0; return true;
    case WM_CHANGE_SN_WIFI: *slot = kIconWifi; *icon = (wParam & kWifiConnected) ? kWifiOnIcon : 0; return true;
    case WM_CHANGE_BT_HEADPHONE: *slot = kIconHeadset; *icon = wParam ? kBluetoothHeadsetIcon : 0; return true;
    case WM_CHANGE_BT_MSHEADPHONE: *slot = kIconHeadset; *icon = BluetoothHeadsetIcon(static_cast<DWORD>(wParam)); return true;
    case WM_CHANGE_HEADPHONE: *slot = kIconHeadset; *icon = wParam ? kWiredHeadsetIcon : 0; return true;
    case WM_CHANGE_CONNECTIONSCOUNT: *slot = kIconConnections; *icon = wParam ? kConnectionsIcon : 0; return true;
    default: return false;
  }
}

DWORD ReadSignalStrength() { return ReadStateDword(kPhone, u"Signal Strength Raw"); }

// The sum is cut to a byte before the division, so 251 to 255 wrap round to 0 to 4 and give 0; 14
// gives 0, 15 gives 1 and 95 gives 5.
BYTE SignalBarsOf(BYTE raw) { return static_cast<BYTE>(static_cast<BYTE>(raw + 5) / 20); }

OperatorKind ReadOperator(WCHAR* name, size_t units) {
  if (units > 0) name[0] = 0;
  if (ReadStateDword(kPhone, u"Status") & kRadioOff) return Operator_RadioOff;
  if (units == 0 || FAILED(RegistryGetString(HKEY_LOCAL_MACHINE, kPhone, u"Current Operator Name", name,
                                             static_cast<UINT>(units)))) {
    if (units > 0) name[0] = 0;
    return Operator_NoService;
  }
  name[units - 1] = 0;
  TrimSpaces(name);
  return Operator_Named;
}

bool OperatorPicturePath(const WCHAR* folder, const WCHAR* name, WCHAR* path, size_t units) {
  if (units == 0) return false;
  path[0] = 0;
  if (!IsPlainName(name, wcslen(name))) return false;
  const int n = _snwprintf(path, units, u"%s\\gfx\\operator\\%s.png", folder, name);
  // A negative result means the path was cut, and one equal to units means there was no room for
  // the terminator; either way the caller gets an empty path.
  if (n < 0 || static_cast<size_t>(n) >= units) {
    path[0] = 0;
    return false;
  }
  return true;
}

size_t OperatorTextLimit(bool besideIcon) { return besideIcon ? kOperatorLimitBesideIcon : kOperatorLimit; }

// The result fits the text's own buffer, since a text longer than limit already takes at least
// limit + 1 characters. With limit 12, a text of 15 characters becomes its first 10 and three
// dots. A limit below 2 would make the index wrap.
void ShortenOperatorText(WCHAR* text, size_t limit) {
  if (wcslen(text) <= limit || limit < 2) return;
  text[limit - 2] = 0;
  wcsncat(text, u"...", 3);
}
