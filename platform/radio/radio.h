// The shell's radio functions (ossvcs.dll, reached by ordinal through kernel/modules.h):
// the list of the phone's radios and their switch. The list is a chain of records that the
// caller hands back to FreeDeviceList.
#pragma once

#include "platform/kernel/types.h"

// Radio kinds (RDD::DeviceType).
#define RADIODEVICES_MANAGED 1  // Wi-Fi
#define RADIODEVICES_PHONE 2
#define RADIODEVICES_BLUETOOTH 3

// The ordinals of the three functions in ossvcs.dll.
#define OSSVCS_GET_WIRELESS_DEVICES 276
#define OSSVCS_CHANGE_RADIO_STATE 273
#define OSSVCS_FREE_DEVICE_LIST 280

// One radio of the list.
struct RDD {
  RDD* pNext;        // the next radio; null after the last
  DWORD DeviceType;  // RADIODEVICES_*
  DWORD dwState;     // 1 on, 0 off, when the list was taken
  DWORD dwDesired;   // the state last asked for through ChangeRadioState
  DWORD dwRadioId;   // the phone's number of the radio
  WCHAR szDeviceName[64];
};

// *devices := the chain of the phone's radios (null for a phone without any); flags 0.
// 0 on success, else an error result (*devices then null).
HRESULT GetWirelessDevices(RDD** devices, DWORD flags);
// Switches the radio on (1) or off (0); `saveAction` is accepted as the platform takes it.
// 0 on success.
HRESULT ChangeRadioState(RDD* device, DWORD state, DWORD saveAction);
// Frees a chain from GetWirelessDevices.
HRESULT FreeDeviceList(RDD* devices);

using GetWirelessDevicesFunction = HRESULT (*)(RDD**, DWORD);
using ChangeRadioStateFunction = HRESULT (*)(RDD*, DWORD, DWORD);
using FreeDeviceListFunction = HRESULT (*)(RDD*);
