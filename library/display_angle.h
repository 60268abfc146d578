// The screen's current orientation, as the display driver reports it.
#pragma once

#include <cstdint>

// The orientation code of the screen now: 0 (0 degrees), 1 (90), 2 (180) or 4 (270), from
// the display-settings test query. With the program's `DebugOn` (ProgramDebugOn) it logs
// "Angle=%d" with the value the driver gave.
int32_t GetDisplayAngle();
