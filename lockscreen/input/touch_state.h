// The touch point, the press record and the held flags of the lock screen's touch handling.
//
// LockWndProc stores the touch point (TouchX, TouchY of touch_and_keys.h, turned to the
// layout by RotateTouchPoint) before it calls any touch operation. A touch-down on a tap area, a panel button, a counter icon or a
// pad key writes the press record; elements keep a held byte from the touch-down and act at
// the release only when the release still lies on them.
//
// Hit areas are rectangles whose left and top edges belong to them and whose right and
// bottom edges do not.
#pragma once

#include <cstdint>

#include "lockscreen/input/touch_and_keys.h"  // TouchX, TouchY, VolumeKnobHeld
#include "lockscreen/input/touch_settled.h"  // PressTick and HasTouchSettled
#include "platform/types.h"

// The touch point of the last recording touch-down (PressTick is its tick); both set to 0
// after a music command.
extern int32_t PressX;
extern int32_t PressY;

// ---- held flags (1 = pressed) ----
extern BYTE PlayHeld;          // the music bar's play/pause button
extern BYTE ForwardHeld;       // its forward button
extern BYTE BackwardHeld;      // its backward button; also the emergency dialer's backspace
extern BYTE VibrateButtonHeld; // the ring-volume screen's two buttons
extern BYTE SilentButtonHeld;
extern BYTE SystemBarTouched;  // a touch on a volume bar changed a volume
extern BYTE RingBarTouched;

// ---- the lock screen's own touch values ----
extern BYTE SecondClockShown;       // a tap swapped in the second clock (Clock2Path)
extern BYTE AppointmentLinesShown;  // appointment lines shown now (starts as ShowAppointment)

// 20 units: a tap's release lies closer than this to its press in x and in y.
int32_t TapDistance();

// Inside the rectangle (left, top) of size (width, height): left and top edges in, right
// and bottom edges out.
bool IsInArea(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height);
// The current touch point inside that rectangle.
bool IsTouchInArea(int32_t left, int32_t top, int32_t width, int32_t height);

// Writes the press record from the current touch point and the tick now.
void WritePressRecord();
// The release lies less than 20 units from the press in x and in y.
bool IsReleaseNearPress();
// A tap: the release lies near the press and more than 50 ms passed since it.
bool IsTap();
// More than 200 ms passed since the press (unsigned tick difference, strictly greater).
bool IsLongPress();
