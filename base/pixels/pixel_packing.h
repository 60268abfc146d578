// Rows of 24-bit blue, green, red bytes packed into 16-bit pixels: the library's conversion of
// pictures into the display's format (RGB565 or RGB555), which the platform's imaging also
// uses when it decodes a picture straight into a bitmap of that format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace base {

// n pixels: ((R >> 3) << redShift) | ((G >> greenDrop) << 5) | (B >> 3), from the bytes B, G, R
// of each pixel in turn (redShift 11 and greenDrop 2 for RGB565, 10 and 3 for RGB555).
void PackBgrRow(uint16_t* d, const uint8_t* bgr, size_t n, uint32_t redShift, uint32_t greenDrop);

}  // namespace base
