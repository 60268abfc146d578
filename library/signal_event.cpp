// SignalEvent.
#include "library/signal_event.h"

#include "platform/kernel/events.h"

// Sets the event through EventModify and hands its result back unchanged.
BOOL SignalEvent(HANDLE event) { return EventModify(event, EVENT_SET); }
