// The watcher's telephony: every voice line opened as owner and monitor, the line
// callback that turns call states and the caller's number into the watcher's call flags
// and its messages to itself and to Kelo, the outgoing call of Kelo's emergency dialer,
// dropping and releasing calls, and shutdown. Everything here runs on the window thread.
#pragma once

#include "platform/kernel/types.h"
#include "platform/telephony/line.h"
#include "watcher/telephony_state.h"

// Initialises telephony and opens the voice lines; 0 or a line error. LINEERR_REINIT is
// retried at once for up to 5000 ms.
LONG TapiInitialize();
// Closes every line, shuts telephony down and clears the call flags.
void TapiShutdown();
// The line callback.
void LineCallback(DWORD device, DWORD message, DWORD instance, DWORD param1, DWORD param2, DWORD param3);
// Dials `number` on the first voice line; true when the request was accepted (the call's
// progress follows through the callback).
bool MakePhoneCall(const WCHAR* number);
// Drops and releases the outgoing call and closes its line.
void CurrentLineClose();
// Drops the last offered call; true when the drop was accepted.
bool DropOfferedCall();
// True when the call's media mode is interactive or automated voice.
bool IsVoiceCall(HCALL call);
// False when a character of the text is above 126 (true for an empty text).
bool IsPrintableNumber(const WCHAR* text);
// Posts the message with wParam 0 and lParam 0 to the watcher's own window.
void PostToOwnWindow(UINT message);
// With `InCallVolumeControl` off: arms WM_TurnOnHookLater (1000 ms).
void ArmHookReenable();
// Fills one LineDevice record; 0 or a line error.
LONG ProbeLineDevice(DWORD device, LineDevice* record);
