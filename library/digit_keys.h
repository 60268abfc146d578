// The key codes of the digit keys, which no program writes to its log: typed on a pad they
// are the digits of a PIN.
#pragma once

#include <cstdint>

// '0'..'9' (0x30-0x39) and the number pad's VK_NUMPAD0..VK_NUMPAD9 (0x60-0x69).
inline bool IsDigitKeyCode(uint32_t key) { return (key >= 0x30 && key <= 0x39) || (key >= 0x60 && key <= 0x69); }
