// Bringing Kelo to the front, or starting kelo.exe when it does not run, and hiding it.
#pragma once

#include "platform/kernel/types.h"

// `front` 1: while locked only make sure Kelo is in front (a Kelo that ended is started
// again). `hidden` 1: a start of kelo.exe passes "-hide" with the hidden show mode and
// clears `Locked`; without it nothing happens during a call.
void WakeSlide(BYTE front, BYTE hidden);
// Starts kelo.exe (hidden or shown as WakeSlide does) unless a start is pending; a start
// arms WM_StartPendingTimeout, and no second start happens while it is pending. True when
// this call started it.
bool StartKeloOnce(BYTE hidden);
// Shows Kelo's window and posts it WM_SETFOCUS with wParam 1 (come to the front).
void SetSlideForeground();
// Takes Kelo's window out of sight (a program comes to the front over the lock).
void HideSlide();
