// The confirm dialog under the finger: while it is open only its Yes and No buttons take a
// press, and a release on the button pressed answers it: Save, Default, Exit, a language
// change or an exception's delete on Yes, the dialog closed on No.
#pragma once

#include <cstdint>

// The press while a dialog is open: marks Yes or No (a frame drawn), nothing else.
void PressDialog(int32_t x, int32_t y);
// The release while a dialog is open. `pageRelease` for the page, sleep-timer and theme
// screens, which answer Save, Default and Exit only (any other dialog just closes).
void ReleaseDialog(int32_t x, int32_t y, bool pageRelease);
