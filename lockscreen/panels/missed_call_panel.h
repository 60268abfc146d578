// The missed-call panel: the newest missed calls of the phone's call log (the database
// "clog.db" of the volume "pim.vol"), each with who called (the name with the number's label,
// the number, or "unknown"), the contact's picture or the skin's fallback at the right, and
// when (the time today, "Yesterday", else the date); "..." below when there are more than
// the panel shows. Closing it resets the phone's missed-call count when it is dismissed.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "platform/time/time_conversion.h"

// The most missed calls the panel lists.
inline constexpr uint32_t kMostMissedCallRows = 5;

// Builds the panel for `count` missed calls (the missed-calls counter, above 0) and opens it
// (Screen_MissedCalls). False when the call log cannot be opened: no panel opens, and the box
// stays loaded and grown until the next panel or unload.
bool LoadMissedCallPanel(uint32_t count);
void UnloadMissedCallPanel();
// The phone's missed-call count (HKCU System\State\Phone "Missed Call Count") set to 0.
void ResetMissedCallCount();
// The "when" text of a call at `utc` (a FILETIME of UTC), with `today` the local date at
// midnight as an OLE date: the time in `AppointmentTimeFormat` in lower case on that day,
// `s_Yesterday` on the day before, else the date. `out` holds 50 characters.
void FormatMissedCallWhen(const FILETIME& utc, DATE today, WCHAR* out);
