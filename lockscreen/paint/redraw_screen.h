// RedrawScreen: the single entry for a whole frame. It picks the painter by ScreenState,
// draws the frame into the display's back buffer from the background up and presents it.
// Nothing waits for WM_PAINT: a redraw request marks a redraw and the 66 ms redraw timer
// draws it on its next tick (lock_timers.h); handlers that need the frame now call this.
#pragma once

#include <cstdint>

// `fg` is the opacity of the screen's layers, `bg` the brightness of its background (both 0
// to 32; 32, 32 is the usual frame). The result of presenting; nothing at all is drawn while
// the lock screen waits to lock again after a call.
bool RedrawScreen(uint8_t fg, uint8_t bg);
// RedrawScreen(kOpaque, kOpaque) and, with `HapticFeedback`, a short vibration by the watcher.
bool RedrawWithHaptic();
// The lock screen's layers without beginning, ending and presenting the frame: RedrawScreen's
// lock-screen frame and the slides of the PIN pad (pad_slides.h). It only paints; the caller
// steps the frame once after it (StepLockScreenFrame, frame_step.h).
void DrawLockScreenFrame(uint8_t fg, uint8_t bg);
// Timer 1029's drawing: the pending redraw (with an incoming call still ringing the lock
// window is brought to the front first).
void DrawPendingRedraw();
