// The chrome's own state: the status bar's operator line and clock, the pop-up menu's box and
// labels, the labels of the choice and question panels, and the fade levels of both bars and
// the scroll indicators' fade. Window thread only.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

inline constexpr int kMenuItemSlots = 4;
inline constexpr UINT kChooserClockUnits = 20;
inline constexpr UINT kSortLabelUnits = 30;

struct ChooserChromeValues {
  // ---- the status bar ----
  Surface operatorSurface = {};  // an operator or flight-mode picture, or the operator text
  int32_t operatorX = 0;         // 1 scaled pixel, 22 while an operator name is read
  WCHAR clockText[kChooserClockUnits] = {};
  Surface clockSurface = {};
  BYTE statusFade = 0;  // 0..15

  // ---- the pop-up menu ----
  Surface itemLabels[kMenuItemSlots] = {};
  int32_t itemCount = 0;
  int32_t menuTop = 0;    // the box's current top
  WCHAR sortLabels[2][kSortLabelUnits] = {};  // "Sort by Name" and "Sort by Time", the key in force marked

  // ---- the choice and question panels ----
  Surface titleLabel = {};        // the question or the chosen item's text, white
  Surface pathLabel = {};         // the chosen file's or viewed picture's path, white
  Surface choiceLabels[2] = {};   // the left and middle buttons' words (Lock / Unlock, Portrait / Landscape)

  // ---- fades ----
  BYTE bottomFade = 0;  // 0..32
};

extern ChooserChromeValues ChooserChrome;

// The surfaces given back (program exit).
void ReleaseChromeSurfaces();
