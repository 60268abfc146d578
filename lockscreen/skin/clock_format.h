// The choice of the large clock's face from the current clock folder (LockSettings'
// ClockFolder inside gfx) and the clock format that goes with it:
//   "0.png" there, and "bg.png"  panel clock, "HH':'mm" (24-hour) or "hh':'mm" with a.png/p.png
//   "0.png" there, no "bg.png"   digit clock, the clock format kept as it is
//   no "0.png"                   analogue clock from "cc.png": "Hmmss" when "cs0.png" (a second
//                                hand) is there, else "H':'mm"
// A folder with neither picture gives an analogue clock with an empty face.
#pragma once

#include "platform/kernel/types.h"

// True when the clock format holds the letter H (upper case only).
bool IsClock24Hour();
// Fills ClockFace (type, height, the first cells, the blank-digit and am/pm flags), the clock
// and panel x of the layout and LockSettings.ClockFormat. The caller releases the cells first
// when the face changes (ReloadClock).
void LoadClockFormat();
// True when the clock folder (a folder name and "\" inside gfx) holds "0.png" or "cc.png".
bool ClockSkinExists(const WCHAR* folder);
