// The screens of the states besides the main list and the pages: the password pad, the
// sleep timer's wheels, the theme page with its progress panel, the language list and the
// exceptions list. The painters only read the state; the theme panel's fade is the one
// value the frame moves on.
#pragma once

#include <cstdint>

// The pad at the slide offset x of its prompt and boxes (the keys do not move).
void DrawPasswordPage(int32_t x);
void DrawTimerPage();
// The numbers of a wheel from `first` down (at most four) and up (at most two) around y,
// clipped to the wheel band; count is the wheel's rows.
void DrawWheelNumbers(int32_t x, int32_t y, int32_t first, int32_t count);
void DrawThemePage();
// The theme job's progress panel over any screen, and its fade in (6 a frame) or out (8).
void DrawThemeProgress();
void DrawLanguagePage();
void DrawExceptionsPage();
