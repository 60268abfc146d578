// The emergency dialer (Screen_EmergencyDialer): from the PIN pad's Emergency Call key, a
// locked phone dials the numbers the shell lists as emergency numbers, and nothing else.
// The call itself is the watcher's: Kelo writes the number as `DialNumber`, asks with
// WM_DialNumber and shows what the watcher reports (dialer_calls.h). While the dialer is
// open the watcher knows it (WM_EmergencyPad).
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Pad to dialer: the pad's prompt and boxes leave to the left, the dialer comes in from the
// right while the key grid rises (5 + 5 frames).
void SlideToEmergencyDialer();
// Dialer to pad, the mirror; a pending or running call is hung up first.
void SlidePadFromDialer();
// Sets the dialer up: an empty number, the title, the star and pound labels, the buttons;
// tells the watcher. The call state starts as Dialer_Ended.
void OpenEmergencyPad();
// Back to the pad's pictures and texts (Screen_PasswordPad); a pending or running call is
// hung up; tells the watcher.
void CloseEmergencyPad();
// One key 0..11 (10 "*", 11 "#"): appended (at most 49 characters) and forwarded as a tone,
// or in a call as a DTMF key to the phone program. Nothing while dialling.
void PressDialerKey(BYTE value);
// The last character goes; a long press or the last character empties the number.
void DialerBackspace(bool longPress);
// Dials the number when it is an emergency number, else shows " - invalid".
void DialEmergencyNumber();
// Asks the watcher to hang up when a call is pending or running.
void HangUpEmergencyCall();
// The number is exactly one of the shell's emergency numbers.
bool ValidateEmergencyNumber();
// VK_F8 -> '*', VK_F9 -> '#'; other keys unchanged.
UINT MapStarPoundKey(UINT key);
// A key to the phone program in a call (0 when it has no window), else its tone through the
// watcher; 1 when it went.
int ForwardDialKey(UINT key);
// Renders the number line, its font shrunk until it fits beside the backspace key (never
// below the key digits' height).
void FitDialedNumber();
