// The chooser's status bar: the operator line (a picture or the name), the signal bars, the
// data or connections icon, the status icons, the clock and the battery, from the values the
// start-up read and the watcher's broadcasts change.
#pragma once

#include "platform/kernel/types.h"

void BuildOperatorLine();
// The watcher's battery answer: percent and power (1 on external power, else 0); 100 % on
// external power is the full charge (2).
void SetBatteryState(BYTE percent, BYTE power);
// The clock text in TimeFormat (or the system's time without seconds and AM/PM); rendered
// and the screen marked for redraw only when it changed.
void UpdateClockText();
// Every slot and the data technology from the phone's state values.
void UpdateStatusIcons();
void DrawStatusBar();
