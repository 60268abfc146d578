// The short animations between the screens: five paced frames of at least 50 ms, in which
// one layer slides sideways by a fifth of the screen a frame over the screen it leaves for
// (or comes back over), its opacity ramping. The tick is stopped meanwhile, so no fling,
// stepper or touch runs; the next tick's frame is the new screen's. The caller sets the
// state as each way says (before or after).
#pragma once

#include "platform/kernel/types.h"

// The main list leaves for a page (or About), the language list or the theme page; the
// first two leave ScrollOffset at 0.
void SlideMenuToPage();
void SlideMenuToLanguageList();
void SlideMenuToTheme();
// The main list comes back over the last frame shown.
void SlideToMenu();
// A page leaves for, or comes back from, the sleep timer, the password pad and the
// exceptions list.
void SlidePageToTimer();
void SlideTimerToPage();
void SlidePageToPad();
void SlidePadToPage();
void SlidePageToExceptions();
void SlideExceptionsToPage();
// The pad's prompt and boxes leave to the left, the new prompt and empty boxes come in from
// the right; the keys stay.
void SlidePadPrompt(const WCHAR* prompt);
