// The probe pattern: a colour for every logical pixel, different in each channel so that a
// turned, mirrored or shifted frame cannot match.
#pragma once

#include <cstdint>

inline void ProbePatternRgb(int32_t x, int32_t y, uint8_t* r, uint8_t* g, uint8_t* b) {
  *r = static_cast<uint8_t>((x * 7 + y) & 0xFF);
  *g = static_cast<uint8_t>((x + y * 3) & 0xFF);
  *b = static_cast<uint8_t>((x ^ (y * 5)) & 0xFF);
}
