// Text helpers: trimming white space, and reading values out of the key=value
// field lists that the weather readers get from outside programs.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The most characters a field value keeps.
constexpr int32_t kKeyValueMaxLength = 30;

// Removes white space (space, tab, line feed, vertical tab, form feed, carriage return) at
// both ends in place, moving the rest to the start; returns the text. Null gives null; an
// empty or all-white text becomes empty.
WCHAR* TrimSpaces(WCHAR* text);

// The text is a list of fields separated by ';', each a key immediately followed by its
// value; the key includes any separator of its own ("B=", "temp:"). The key is searched
// anywhere in the text, first match wins, and matches only when all of it lies inside the
// text. The value starts right after the key and ends before the next ';', at the end of
// the text or after kKeyValueMaxLength characters.
//
// The value read with swscanf "%d"; 0 when the key is absent (or empty, or either text is
// null) or the value is not a number.
int32_t GetKeyIntValue(const WCHAR* text, const WCHAR* key);
// The value copied into `out`, which holds kKeyValueMaxLength + 1 characters; an empty text
// when the key is absent. Nothing happens for a null `out`.
void GetKeyTextValue(const WCHAR* text, const WCHAR* key, WCHAR* out);
