// The stretch of the skin's boxes: a picture made wider (or taller) by repeating its middle
// column (or row), its two halves kept as they are, the alpha plane with it.
#pragma once

#include <cstdint>

struct Surface;

enum class StretchAxis { Across, Down };

// The picture made `size` wide (Across) or high (Down); nothing for a size below its own.
void StretchAtMiddle(Surface* picture, int32_t size, StretchAxis axis);
