// What the top bar keeps besides the watcher's values (window/kept_values.h): the operator
// line, the battery's colour, brush and percentage text, and the two pulse counters that
// make charging and synchronising blink. Owned by the window thread for the program's run.
#pragma once

#include <cstdint>

#include "library/brush.h"
#include "library/surface.h"
#include "platform/kernel/types.h"

inline constexpr UINT kOperatorTextUnits = 30;

struct TopBarValues {
  WCHAR operatorText[kOperatorTextUnits] = {u' '};  // a single blank until an operator is known
  Surface operatorSurface = {};  // the operator's picture, or its text rendered
  int32_t operatorX = 0;         // one unit, or 22 while an operator name is shown
  COLORREF batteryColour = 0;    // the gauge brush's and the percentage text's colour
  Brush batteryBrush = {{KIND_BRUSH}, 0};
  Surface batteryText = {};      // "57%" with `DigitalBattery`
  BYTE batteryPulse = 0;         // the gauge's opacity is this limited to 32
  BYTE syncPulse = 29;           // the data icon's opacity is this limited to 32
  BYTE chargingFillStep = 0;     // the full-screen battery's fill steps
};

extern TopBarValues TopBar;
