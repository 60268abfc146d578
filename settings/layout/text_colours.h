// The colours the settings program renders its texts in: dark type on the key colour
// (which a keyed blit leaves out), white, and the blue under the value texts of steppers.
#pragma once

#include "platform/gdi/gdi.h"

inline constexpr COLORREF kDarkText = RGB(5, 5, 5);
inline constexpr COLORREF kKeyBackground = RGB(200, 200, 200);
inline constexpr COLORREF kWhiteText = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kPillBackground = RGB(70, 130, 220);
