// Reading and writing a single one-byte registry value under any key; the lock screen
// keeps its music-control choice (`LastFenuControl`) this way.
#pragma once

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

// Opens the key (all access; false when it is missing), reads the value with a one-byte
// buffer into *value and closes the key. True only when the key opened and the value is
// exactly one byte; *value is untouched otherwise.
bool ReadRegistryByte(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE* value);
// Opens the key (all access; false when it is missing), writes the byte as REG_BINARY of
// size 1, flushes and closes the key. True on success.
bool WriteRegistryByte(HKEY root, LPCWSTR subKey, LPCWSTR valueName, BYTE value);
