// Registry values of the outside weather programs.
#include "lockscreen/weather/outside_values.h"

#include "platform/kernel/errors.h"

// Opens the key only to see whether that succeeds and closes it at once; the readers below turn a
// failed read into false, 0 or an empty text.
bool OutsideKeyExists(HKEY root, const WCHAR* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

bool ReadOutsideDword(HKEY root, const WCHAR* key, const WCHAR* name, DWORD* value) {
  DWORD read = 0;
  // Read into a local first, so a failure leaves the caller's value alone.
  if (FAILED(RegistryGetDWORD(root, key, name, &read))) return false;
  *value = read;
  return true;
}

DWORD OutsideDword(HKEY root, const WCHAR* key, const WCHAR* name) {
  DWORD value = 0;
  // The result can be ignored, as a failed read leaves the 0 set above.
  ReadOutsideDword(root, key, name, &value);
  return value;
}

bool ReadOutsideString(HKEY root, const WCHAR* key, const WCHAR* name, WCHAR* out, UINT units) {
  if (!out || units == 0) return false;
  out[0] = 0;
  if (FAILED(RegistryGetString(root, key, name, out, units))) {
    // Emptied again in case the failed read left part of a text.
    out[0] = 0;
    return false;
  }
  return true;
}
