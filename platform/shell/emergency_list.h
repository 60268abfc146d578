// The phone's emergency numbers, as the shell lists them.
#pragma once

#include "platform/kernel/types.h"

// Fills `buffer` (of `units` wide characters) with the emergency numbers: zero-ended entries
// closed by an empty one. A list that fills the buffer exactly may end without the empty
// entry, and then without a final terminator. S_OK; E_FAIL when the phone cannot give the
// list (the buffer is then left as it was); E_INVALIDARG without a buffer.
HRESULT SHGetEmergencyCallList(WCHAR* buffer, UINT units);
