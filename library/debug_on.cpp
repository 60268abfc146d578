// Reading `DebugOn`: a one-byte or a four-byte value, whichever the registry holds.
#include "library/debug_on.h"

#include "platform/errors.h"
#include "platform/registry.h"

uint8_t ProgramDebugOn = 0;

uint8_t ReadDebugOn() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
  BYTE data[4] = {};
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  LONG result = RegQueryValueExW(key, u"DebugOn", nullptr, &type, data, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return 0;  // missing, or longer than four bytes
  if (size == 1) return data[0] != 0 ? 1 : 0;
  if (size == 4) return (data[0] | data[1] | data[2] | data[3]) != 0 ? 1 : 0;
  return 0;
}
