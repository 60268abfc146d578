// What the clock keeps between its ticks.
#include "lockscreen/clock/clock_values.h"

ClockValues Clock;
