// The configuration switch `DebugOn`: one reader for every program, and the
// program's copy of it that the library's own logging helpers test.
#pragma once

#include <cstdint>

#include "platform/registry/registry.h"

// The configuration key of the system, under HKEY_CURRENT_USER.
inline constexpr char16_t kConfigurationKey[] = u"Software\\Dovra\\Kelo";

// Reads `DebugOn` under the configuration key. The settings program stores it as one byte;
// older installations and hand edits may hold four: a value of 1 byte that is not 0, or of
// 4 bytes that are not all 0, means on (1); a missing value, one of another size or an
// unreadable key means off (0). The value's type is not looked at.
uint8_t ReadDebugOn();
// The same rule under a key that is already open: true with *on set (0 or 1) for a value of
// one or four bytes; false, *on untouched, for a missing value or one of another size.
bool ReadDebugOnValue(HKEY key, uint8_t* on);

// The program's `DebugOn` as its settings reader read it (0 until then). The library's
// helpers that log only while debugging is on (GetDisplayAngle) test it; every program
// stores its own value here when it reads its settings.
extern uint8_t ProgramDebugOn;
