// The touch state of the lock screen: the touch point, the press record and the held
// bytes of every element a finger or a key can hold, in one record, with the tests that
// read the press record.
//
// The lock window stores the touch point (turned to the layout by RotateTouchPoint) before
// it calls any touch operation. A touch-down on a tap area, a panel button, a counter icon
// or a pad key writes the press record; elements keep a held byte from the touch-down (or
// the key-down) and act at the release only when the release still lies on them.
//
// Hit areas are rectangles whose left and top edges belong to them and whose right and
// bottom edges do not.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The pad's keys (PIN pad and emergency dialer), by key index col + 3 * (3 - row).
inline constexpr int kPadKeyCount = 12;

struct TouchStateValues {
  // ---- the touch point and the press record ----
  int32_t TouchX = 0;  // the last touch point, in the screen's current orientation
  int32_t TouchY = 0;
  // The touch point of the last recording touch-down and its tick; the point is set to 0
  // after a music command.
  int32_t PressX = 0;
  int32_t PressY = 0;
  uint32_t PressTick = 0;

  // ---- held bytes (1 = pressed) ----
  BYTE PlayHeld = 0;      // the music bar's play/pause button
  BYTE ForwardHeld = 0;   // its forward button
  BYTE BackwardHeld = 0;  // its backward button; also the emergency dialer's backspace
  // The music bar's volume knob is held (by a finger or a volume key); its release sends the
  // player's volume-done command.
  BYTE VolumeKnobHeld = 0;
  BYTE VibrateButtonHeld = 0;  // the ring-volume screen's two buttons
  BYTE SilentButtonHeld = 0;
  BYTE SystemBarTouched = 0;  // a touch on a volume bar changed a volume
  BYTE RingBarTouched = 0;
  // The caller screen's buttons, shared with the emergency dialer, the busy-SMS offer and
  // the power-off screen.
  BYTE AnswerHeld = 0;  // the answer button (the dialer's Call, the busy-SMS Send), or the talk and F1 keys
  BYTE IgnoreHeld = 0;  // the ignore button (the dialer's and the busy-SMS Cancel), or F2 and the end key
  // The wide button (end and answer during call waiting, the dialer's End, the power-off
  // screen's Cancel), or the end key during call waiting.
  BYTE EndHeld = 0;
  BYTE MutePending = 0;  // a volume or navigation key went down on the caller screen; its release mutes the ringer
  BYTE PadKeyPressed[kPadKeyCount] = {};  // the key pressed on the pad

  // ---- the lock screen's own touch values ----
  BYTE SecondClockShown = 0;       // a tap swapped in the second clock (Clock2Path)
  BYTE AppointmentLinesShown = 0;  // appointment lines shown now (starts as ShowAppointment)
};

extern TouchStateValues Touch;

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
// More than 50 ms (unsigned tick difference, so a wrapped tick counter still works) have
// passed since the press.
bool HasTouchSettled();
// A tap: the release lies near the press and more than 50 ms passed since it.
bool IsTap();
// More than 200 ms passed since the press (unsigned tick difference, strictly greater).
bool IsLongPress();
