// The registry calls and the shell's registry helpers. The registry is the device's:
// every call is a round trip over the device link, and a write is on disk and seen by
// every process before the call returns (so RegFlushKey has nothing left to do).
//
// An HKEY is this process's own handle holding a root and a key path; opening checks
// that the key exists, later calls name the key by that path. When the key of an open
// handle is deleted, calls through it fail with ERROR_KEY_DELETED until it is created
// again. Access rights, options and classes are accepted and ignored.
//
// Without a device (no KELO_ROOT, or the device went away) every call that needs it
// fails with ERROR_GEN_FAILURE (the shell helpers with its HRESULT), so that readers fall
// back to their defaults and writers see that nothing was saved.
#pragma once

#include <string>

#include "platform/kernel/types.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using REGSAM = DWORD;
using PHKEY = HKEY*;

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2
#define REG_OPTION_NON_VOLATILE 0
#define REG_OPTION_VOLATILE 1

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

// Results are error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_MORE_DATA, ...).
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
// *lpdwDisposition: REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                     LPDWORD lpdwDisposition);
// Null data: *lpcbData gets the size. A buffer smaller than the value: ERROR_MORE_DATA,
// nothing copied, *lpcbData gets the size. Otherwise the stored bytes are copied (the rest
// of the buffer is untouched) and *lpcbData gets their count. A missing value: ERROR_FILE_NOT_FOUND.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData);
// Stores exactly cbData bytes of lpData with the type: a REG_SZ is kept with or without
// its terminator as given.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);
// Deletes the key with all its sub-keys.
LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
// Sub-keys in case-insensitive name order; ERROR_NO_MORE_ITEMS past the end; ERROR_MORE_DATA
// (nothing copied) when the name and its terminator do not fit in *lpcchName units. On success
// *lpcchName is the name's length without the terminator. The class is empty, the last write
// time zero (not kept).
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPWSTR lpClass,
                   LPDWORD lpcchClass, LPFILETIME lpftLastWriteTime);
// Values in case-insensitive name order, with the name rules of RegEnumKeyExW and the data
// rules of RegQueryValueExW (a short data buffer: ERROR_MORE_DATA and *lpcbData the size).
LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
// Writes are durable when they return: success for any valid handle.
LONG RegFlushKey(HKEY hKey);
// Closes a handle of this process; the root handles stay open.
LONG RegCloseKey(HKEY hKey);

// ---- shell helpers (pszSubKey may be null for the key itself) ----

// Reads a REG_SZ or REG_EXPAND_SZ value: at most cchData-1 units up to its first NUL, then a
// terminator (a longer text is cut and still succeeds). A missing value, another type or
// cchData 0 fails and leaves the buffer as it was.
HRESULT RegistryGetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPWSTR pszData, UINT cchData);
// Writes REG_SZ with its terminator, creating the key when missing.
HRESULT RegistrySetString(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszData);
// Reads a value of exactly four bytes (any type), as on the phone; another size fails and
// leaves *pdwData as it was.
HRESULT RegistryGetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD* pdwData);
// Writes REG_DWORD, creating the key when missing.
HRESULT RegistrySetDWORD(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, DWORD dwData);

// ---- registry notifications ----

// A notification's handle; closed with RegistryCloseNotification.
struct RegNotifyHandle;
using HREGNOTIFY = RegNotifyHandle*;

// The condition of a notification: with REG_CT_ANYCHANGE any change of the DWORD's bits
// under dwMask (a mask of 0 watches every change of the value, whatever its type).
#define REG_CT_ANYCHANGE 0
struct NOTIFICATIONCONDITION {
  DWORD ctComparisonType;
  DWORD dwMask;
  DWORD TargetValue;
};

// Posts `msg` to `hwnd` with wParam = the value's new DWORD (0 for another type or a deleted
// value) and lParam = `dwUserData` whenever the value `pszValueName` of the key is created,
// deleted or changed, by any program (the registering one too); writing the same bytes again
// is no change. A key or value that is not there yet is watched until it comes. A null
// condition watches every change; a condition other than REG_CT_ANYCHANGE is refused with
// E_INVALIDARG. The window must be the caller's. The watch ends with the handle's close or
// the program's end.
HRESULT RegistryNotifyWindow(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, HWND hwnd, UINT msg,
                             DWORD dwUserData, const NOTIFICATIONCONDITION* pCondition, HREGNOTIFY* phNotify);
HRESULT RegistryCloseNotification(HREGNOTIFY hNotify);
