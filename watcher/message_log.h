// The watcher's log line of a message it handles: the message's name as its row of the
// message table gives it.
#pragma once

#include "platform/kernel/types.h"

// With `DebugOn` logs the name of the watcher's message `msg` ("?" for a number it has no row for).
void LogMessageName(UINT msg);
