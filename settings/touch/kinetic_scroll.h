// The vertical scrolling of the open list (the main list, a page, the language and
// exceptions lists) and of the sleep timer's wheels: the finger's drag, the fling that goes
// on after it lifts and slows by a tenth a tick, the bounce back from beyond an end, and the
// arrow keys' half-row steps that fling on once the key is released.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// A press on a scrollable area starts a drag at y.
void StartDrag(int32_t y);
// Moves an offset bounded by 0 above and `low` below by -delta: a list flying back after an
// overshoot stops at the end it comes back to; a move that takes it beyond an end marks it
// overscrolled and turns a fling back with what is left of it. Shared by the list and the
// wheels.
void MoveWithinBounds(int32_t& offset, int32_t low, int32_t delta);
// The content moves with the finger: the offset goes down by delta, and a fling that runs
// past an end turns back; a list that fits does not move.
void ScrollBy(int32_t delta);
// A pen move while a drag runs: the speed bookkeeping, the scroll, the lit row cleared once
// the finger left it, and a frame drawn.
void OnTouchMove(int32_t x, int32_t y);
// The fling decision at pen-up (every state but the password pad's), before the release
// handlers: an overshoot flies back, a slow finger ends everything, else the fling goes on.
void DecideFling();
// The tick's steps after its frame: the held stepper's repeat and one fling step (or the
// wheels' snap).
void TouchTick();
// The arrow keys: a key-down of up or down on the main list or a page moves it half a row;
// the key's release lets it fling on. True when the key was taken.
bool OnScrollKeyDown(WPARAM key);
void OnScrollKeyUp();
