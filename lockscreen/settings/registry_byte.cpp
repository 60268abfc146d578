// One-byte registry values under any key.
#include "lockscreen/settings/registry_byte.h"

#include "library/config_values.h"
#include "platform/kernel/errors.h"

// Wraps the one-byte configuration helpers in opening and closing a key, for callers that hold
// only a root and a path. Neither function creates a missing key.
bool ReadRegistryByte(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE* value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  bool ok = ReadConfigByte(key, valueName, value);
  RegCloseKey(key);
  return ok;
}

bool WriteRegistryByte(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE value) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  bool ok = WriteConfigByte(key, valueName, value);
  // The flush result is not checked; ok reports the write alone.
  RegFlushKey(key);
  RegCloseKey(key);
  return ok;
}
