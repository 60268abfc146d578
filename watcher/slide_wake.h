// Bringing Kelo to the front, or starting kelo.exe when it does not run.
#pragma once

#include "platform/kernel/types.h"

// `front` 1: while locked only make sure Kelo is in front. `hidden` 1: a start of kelo.exe
// passes "-hide" with the hidden show mode and clears `Locked`; without it nothing happens
// during a call. A start arms WM_StartPendingTimeout, and no second start happens while
// it is pending.
void WakeSlide(BYTE front, BYTE hidden);
// Shows Kelo's window and posts it WM_SETFOCUS with wParam 1 (come to the front).
void SetSlideForeground();
