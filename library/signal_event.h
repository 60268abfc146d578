// Setting an event, in the phone's EventModify form.
#pragma once

#include "platform/kernel/types.h"

// EventModify with EVENT_SET (3), that is SetEvent; the platform's result (FALSE for a
// handle that is not an event).
BOOL SignalEvent(HANDLE event);
