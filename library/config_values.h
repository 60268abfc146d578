// The configuration key's storage forms, as every program reads and writes them.
//
// Switches and small numbers are REG_BINARY values of exactly one byte; `PasswordTime`,
// `CanonicalPrefix` and the delays are REG_DWORD values of four bytes; texts are REG_SZ
// written without their terminating NUL (an empty text is a value of 0 bytes). Readers do
// not look at the type: a one-byte or four-byte value counts only with exactly that many
// bytes, and a value of another size is treated as missing. Texts are accepted with and
// without a terminator and always come back terminated.
//
// A null key is accepted by every reader and fails it, so that a reader whose key could
// not be opened still walks its values and keeps their defaults.
#pragma once

#include "platform/kernel/types.h"
#include "platform/registry/registry.h"

// What a text read does with a value whose text fills all maxChars + 1 units (no
// terminator among them).
enum class TextOverflow {
  Cut,     // keeps its first maxChars characters
  Refuse,  // fails the read (a path cut short would name another file)
};

// Opens HKCU `Software\Dovra\Kelo` with all access; null when it is missing.
HKEY OpenConfigurationKey();

// A value of exactly one byte. False (and *value untouched) otherwise.
bool ReadConfigByte(HKEY key, LPCWSTR name, BYTE* value);
// A value of exactly four bytes. False (and *value untouched) otherwise.
bool ReadConfigDword(HKEY key, LPCWSTR name, DWORD* value);
// A text of at most maxChars characters into `text`, which holds maxChars + 1 units. The
// value is read with at most 2 * (maxChars + 1) bytes into a zeroed scratch of one unit
// more, so it is always terminated; the text ends at its first NUL. A larger value fails;
// one that fills all maxChars + 1 units is cut or refused as `overflow` says. On failure
// `text` is left as it was.
bool ReadConfigText(HKEY key, LPCWSTR name, WCHAR* text, UINT maxChars, TextOverflow overflow);
// The value's bytes when they fit `capacity`; *size gets their count. False (nothing
// copied) for a missing value or a larger one.
bool ReadConfigBytes(HKEY key, LPCWSTR name, BYTE* data, DWORD capacity, DWORD* size);

// True when the value is there, whatever its type and size.
bool ConfigValueExists(HKEY key, LPCWSTR name);

// Writes REG_BINARY of one byte; true on success.
bool WriteConfigByte(HKEY key, LPCWSTR name, BYTE value);
// Writes REG_DWORD; true on success.
bool WriteConfigDword(HKEY key, LPCWSTR name, DWORD value);
// Writes REG_SZ of 2 x length bytes, without the terminator; true on success.
bool WriteConfigText(HKEY key, LPCWSTR name, LPCWSTR text);
