// The PIN pad's and the emergency dialer's values: the entered digits, the key table, the
// sizes computed when the pad loads, the fades, the dialled number and the surfaces only
// these two screens draw, in one record. The key pictures' labels lie in the clock's cells
// while the pad is up (skin/clock_face.h), the key picture and the shared wide button in the
// panel surfaces, the key row in the layout; the dialer's call state, its placed-call flag,
// its call seconds and its status blink are the lock state's. Owned by the window thread.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "lockscreen/input/touch_state.h"
#include "platform/kernel/types.h"

inline constexpr int kPinSlots = 4;
inline constexpr UINT kDialedNumberUnits = 50;  // at most 49 characters and the terminator

// Key values (PadKeyTable): 0..9 the digits, then the bottom corners.
inline constexpr BYTE kPadKeyStar = 10;    // Emergency Call on the pad, "*" on the dialer
inline constexpr BYTE kPadKeyCancel = 11;  // Cancel on the pad, "#" on the dialer
inline constexpr BYTE kPadKeyBack = 13;    // the pad's bottom-right key while a digit is entered
// Label cells: the digits in 0..9, the corners in 10 and 11, the filled box's mark and the
// backspace picture in 12 and 13.
inline constexpr int kPadMarkCell = 12;
inline constexpr int kPadBackCell = 13;

struct PinPadValues {
  // ---- the PIN pad ----
  char EnteredPin[kPinSlots] = {};  // '0'..'9' from slot 0 on; 0 an empty slot
  // Key value per key index; index 0 the bottom-left key, index 9 the top-left. The
  // bottom-right entry follows the entered digits (Cancel or backspace).
  BYTE PadKeyTable[kPadKeyCount] = {10, 0, 11, 7, 8, 9, 4, 5, 6, 1, 2, 3};
  BYTE WrongPinShown = 0;   // the prompt shows the wrong text over the reddening band
  BYTE WrongTint = 0;       // the band's opacity, +2 per frame up to 16
  BYTE PadFade = 0;         // the texts' opacity while the pad fades in, +8 per frame up to 32
  int32_t PadKeyFontHeight = 0;     // the key digits: int(w(pwkey.png) / 3.5)
  int32_t PadPromptFontHeight = 0;  // the prompt line
  int32_t PadSpacing = 0;           // the vertical gap between the pad's lines
  Surface PinBox = {};              // pwbox.png
  Surface Prompt = {};              // the prompt line (the dialer's title)
  Surface Background = {};          // topbar.png as a one-pixel strip of the header's height

  // ---- the emergency dialer ----
  WCHAR DialedNumber[kDialedNumberUnits] = {};
  int32_t DialedFontHeight = 0;  // the number line's font: from prompt + spacing down to the key digits
  BYTE HangUpPending = 0;        // a hang-up request was sent
  BYTE DialerButtonFade = 0;     // the bottom buttons' opacity, +4 per frame up to 32
  BYTE BackspaceFade = 0;        // the number's and its backspace key's opacity, +8 per frame
  int32_t BackspaceX = 0;        // the backspace key's hit area origin
  int32_t BackspaceY = 0;
  Surface StatusLine = {};       // " - invalid", " - calling...", the call time, ...
  Surface NumberLine = {};       // the dialled number, right-aligned
  Surface CallButtons = {};      // buttons.png: the Call button's normal and used look first
  int32_t CallButtonCellWidth = 0;
  Surface CancelLabel = {};
  Surface EndCallLabel = {};
  HWND PhoneWindow = nullptr;    // the phone program's window ("MSCprog") keys go to in a call
};

extern PinPadValues PinPad;
