// The PIN's grace time: the seven steps the General page offers, between their index and
// seconds.
#pragma once

#include "platform/kernel/types.h"

// 1 gives 60, 2 300, 3 900, 4 3600, 5 14400, 6 43200; anything else 0.
// The grace time's steps: 0, 60, 300, 900, 3600, 14400 and 43200 seconds.
inline constexpr BYTE kPasswordTimeStepCount = 7;
DWORD PasswordTimeSeconds(BYTE index);
// The largest step not above the seconds: 43200 or more gives 6, ... 60 or more 1, else 0.
BYTE PasswordTimeIndex(DWORD seconds);
