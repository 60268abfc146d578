// The large clock's character pictures: each character of the clock text is drawn by the
// picture of its letter in the clock folder ("<letter>.png").
#pragma once

#include "platform/kernel/types.h"

// The file letter of a clock character: the digits and A B D M P a b d m p stand for
// themselves, ":" is C, a blank and every other character S.
WCHAR ClockImageLetter(WCHAR c);
// "<install folder>\gfx\<clock folder><letter>.png" into `path` (MAX_PATH units), built as
// the clock folder's "0.png" with its last "0" replaced by the letter.
void ClockLetterPath(WCHAR* path, WCHAR letter);
