// The caller's name for the lock screen's caller screen: the contacts of the personal store
// first, then the watcher's copy of the SIM phone book; the name found is written to the
// caller value `IncomingName` (library/caller_values.h).
#pragma once

#include "platform/kernel/types.h"
#include "platform/windows/window.h"

// Whether a SIM entry's number `sim` names the caller's number `caller`: equal, or the
// caller's number is the SIM number behind a prefix of one to three characters (both of at
// least two characters). An empty caller number never matches.
bool MatchPhoneNumber(const WCHAR* sim, const WCHAR* caller);
// `IncomingName` := the name of the first SIM entry whose number matches; nothing when none does.
void LookupSimName(const WCHAR* caller);
// Logs on to the personal store with `window` (the watcher's own) and matches the number
// against the contacts: a contact that matched gives its name (a name that cannot be read
// leaves `IncomingName` as it is, and the SIM book is not searched); no contact, LookupSimName.
// Without the store nothing is looked up.
void LookupCallerName(HWND window, const WCHAR* caller);
