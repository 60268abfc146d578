// The canonical form of a phone number (`CanonicalFormat`, with the country code
// `CanonicalPrefix`): ten digits become "+P (AAA) BBB-CCCC", the country code's digits and
// ten more "+P (AAA) BBB-CCCC" too.
#pragma once

#include "platform/kernel/types.h"

// Formats `text` (at most `size` units with the terminator) in place. True when the
// canonical form was written; false leaves the text reduced to its digits (nine digits or
// fewer, or the country code's digits do not lead) or, for any other count of digits, as it came.
bool FormatPhoneNumber(WCHAR* text, int size);
