// Values that outside weather programs keep in the registry, read as the sources need them:
// a missing DWORD counts as 0 unless the caller asks whether it is there, a missing string
// is empty, and a string longer than its buffer is cut to it.
#pragma once

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

// Whether the key exists.
bool OutsideKeyExists(HKEY root, const WCHAR* key);
// True with the value when a four-byte value is there; false (and *value untouched) otherwise.
bool ReadOutsideDword(HKEY root, const WCHAR* key, const WCHAR* name, DWORD* value);
// The value, or 0 when it is missing.
DWORD OutsideDword(HKEY root, const WCHAR* key, const WCHAR* name);
// At most units - 1 characters of the string, or an empty text when it is missing; true when
// it was there.
bool ReadOutsideString(HKEY root, const WCHAR* key, const WCHAR* name, WCHAR* out, UINT units);
