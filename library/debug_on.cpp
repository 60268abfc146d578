// Reading `DebugOn`: a one-byte or a four-byte value, whichever the registry holds.
#include "library/debug_on.h"

#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"

uint8_t ProgramDebugOn = 0;

bool ReadDebugOnValue(HKEY key, uint8_t* on) {
  if (!key || !on) return false;
  BYTE data[4] = {};
  DWORD size = sizeof data;
  DWORD type = REG_NONE;
  if (RegQueryValueExW(key, u"DebugOn", nullptr, &type, data, &size) != ERROR_SUCCESS) return false;
  if (size == 1) *on = data[0] != 0 ? 1 : 0;
  else if (size == 4) *on = (data[0] | data[1] | data[2] | data[3]) != 0 ? 1 : 0;
  else return false;
  return true;
}

uint8_t ReadDebugOn() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kConfigurationKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return 0;
  uint8_t on = 0;
  ReadDebugOnValue(key, &on);  // missing, or of another size: off
  RegCloseKey(key);
  return on;
}
