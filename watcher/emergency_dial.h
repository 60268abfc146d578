// WM_DialNumber: Kelo's emergency dialer asks the watcher to dial the number it wrote as
// `DialNumber` (wParam 0) or to hang up (any other wParam). `DialNumber` is a registry value
// any program can write, so a dial is taken only while Kelo's emergency pad is open (the
// sender, Kelo, is the message table's check) and only for a number of the phone's own
// emergency call list, matched exactly as the dialer matches it.
#pragma once

#include "library/emergency_call_list.h"
#include "platform/kernel/types.h"

// The longest number read from `DialNumber`.
inline constexpr int kDialNumberChars = 80;

// Whether a dial request for `number` may go out now: `EmergencyPad` set and the number on
// the phone's emergency call list. Logs the refusal with `DebugOn`.
bool DialRequestAllowed(const WCHAR* number);

// WM_DialNumber: wParam 0 reads `DialNumber` and dials it when DialRequestAllowed holds;
// any other wParam hangs the outgoing call up.
void OnDialNumber(WPARAM wParam);
