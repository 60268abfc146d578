// The one face the system draws its texts in.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// A GDI font of the face "Tahoma" with the height (LOGFONT lfHeight: negative for the
// character height) and weight, default character set, raster output precision, default
// quality; NULL when no font can be made. The caller deletes it (DeleteObject).
HFONT CreateTahomaFont(int32_t height, int32_t weight);
