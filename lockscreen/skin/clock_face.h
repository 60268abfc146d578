// The large clock's face: which kind of clock the current clock folder holds and the
// pictures it is drawn from. The face is chosen when the skin is loaded and when a tap
// swaps the clock folder; the clock tick refills the character cells every second.
#pragma once

#include <cstdint>

#include "library/surface.h"
#include "platform/kernel/types.h"

// Clock types.
enum : BYTE {
  Clock_Analogue = 0,  // a face with hands
  Clock_Digits = 1,    // a row of character pictures
  Clock_Panel = 2,     // a digit clock on a background picture
};

inline constexpr int kClockCellCount = 15;
inline constexpr int kClockPanelCell = 11;  // the panel clock's background picture
inline constexpr int kClockAmPmCell = 12;   // a.png or p.png beside a 12-hour panel clock

struct ClockFaceValues {
  BYTE type;           // Clock_Analogue, Clock_Digits or Clock_Panel
  int32_t height;      // the panel picture (panel clock), the "0" picture (digits) or the face
  BYTE amPm;           // 1: the panel clock shows a.png or p.png beside a 12-hour time
  BYTE blankDigit;     // 1: the clock folder holds b.png (a blank leading digit)
  BYTE characterCount;  // digit and panel clocks: the character cells in use, at most 15
  // Digit and panel clocks: one picture per character position (cells 0 to 10), the panel
  // picture in cell 11, the am/pm picture in cell 12. Analogue clock: the face in cell 0,
  // the morning/afternoon marker in 1, the hour hand in 2, the minute hand in 3, the second
  // hand in 4. While the caller screen is up, cells 0, 1 and 2 hold the caller's name,
  // number and property texts.
  Surface cells[kClockCellCount];
};

extern ClockFaceValues ClockFace;
