// The shell's registry change notifications: a window is told of each change of one
// registry value by a message that the phone posts to it, with wParam the new DWORD (0 for
// a value of another type or a deleted value) and lParam the registration's user data.
// The value may be missing when registering: the message comes when it appears. Writing
// the bytes a value already has is no change. The device keeps the registrations; they
// end with RegistryCloseNotification or with the process.
#pragma once

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

using HREGNOTIFY = HANDLE;

// The comparison for "any change", the one the system uses.
#define REG_CT_ANYCHANGE 0

// With a condition the message comes only when a bit of dwMask changes; TargetValue is
// not compared for REG_CT_ANYCHANGE.
struct NOTIFICATIONCONDITION {
  DWORD ctComparisonType;
  DWORD dwMask;
  DWORD TargetValue;
};

// *phNotify gets the registration (null on failure). S_OK; E_INVALIDARG for a window that
// is not there, a comparison other than REG_CT_ANYCHANGE or no handle pointer; E_FAIL when
// the phone refuses the registration; the link's failure without a device.
HRESULT RegistryNotifyWindow(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, HWND hWnd, UINT msg, DWORD dwUserData,
                             const NOTIFICATIONCONDITION* pCondition, HREGNOTIFY* phNotify);
// Changes are gathered: the message goes dwMillisecondIdle ms after the last change and at
// the latest dwMillisecondMax ms after the first, with the value as it is then.
HRESULT RegistryBatchNotification(HREGNOTIFY hNotify, DWORD dwMillisecondIdle, DWORD dwMillisecondMax);
// Ends the registration; E_HANDLE for one this process does not hold.
HRESULT RegistryCloseNotification(HREGNOTIFY hNotify);
