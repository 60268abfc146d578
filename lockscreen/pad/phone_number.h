// The canonical form of a phone number (`CanonicalFormat`, `CanonicalPrefix` P): ten digits
// become "+P (AAA) BBB-CCCC", and P's digits followed by ten more "+P (AAA) BBB-CCCC" too.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Rewrites `text` (room for `size` characters with the terminator) in the canonical form and
// returns true; any other number keeps its text exactly as it came and returns false.
bool FormatPhoneNumber(WCHAR* text, UINT size, DWORD prefix);
