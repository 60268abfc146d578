// The clock tick: the large clock (digit, panel or analogue) refreshed from the time now,
// then the minute's and the date's follow-ups. Runs every second on the clock timer, when the
// lock window is activated or focused, at start-up and after the clock was reloaded.
#pragma once

#include "platform/kernel/types.h"

// `quiet` nonzero: a new date does not ask the watcher to export the appointments again
// (the clock was only reloaded). Nothing on the caller screens.
void UpdateTime(BYTE quiet);
