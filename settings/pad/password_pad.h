// The PIN pad of the password lock (State_Password): twelve keys drawn by the program, worked
// by taps (a press marks a key, the release on the same key applies it) and by the phone's
// keys. Switching the lock off asks for the code in force; switching it on asks for a new
// code twice. The code in force is the store's (`SavedPassword` in memory, a loaded hash or
// new digits); nothing reaches the registry before Save. No digit, key code or pad position
// is ever logged.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// The key codes of the pad: 0 to 9 the digits, then Cancel and Backspace.
inline constexpr BYTE kPadCancel = 10;
inline constexpr BYTE kPadBackspace = 11;

// The pen-down on the pad: the key under the point is marked; a point outside the keys
// marks nothing.
void PadPress(int32_t x, int32_t y);
// The pen-up on the pad: the marked key is applied when the release lies on it; the marks
// are cleared either way.
void PadRelease(int32_t x, int32_t y);
// One key code: a digit into the first empty box (the fourth runs the step at once),
// Backspace (held past 250 ms: every digit), Cancel (back to the page, nothing changed).
void ApplyPadKey(BYTE key);
// The four digits entered, judged by the step they belong to.
void RunPasswordStep();
// The entered digits against the code in force (either stored form), and against the first
// entry of a new code.
bool OldCodeMatches();
bool NewCodeMatches();
// The phone's keys while the pad is shown: the key-down notes the time (a held Backspace
// clears all); the key-up applies the key: VK_CANCEL Cancel, VK_BACK and VK_CLEAR Backspace,
// the number-row and keypad digits their digit; others do nothing.
void PadKeyDown(WPARAM key);
void PadKeyUp(WPARAM key);
