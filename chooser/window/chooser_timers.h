// The window timers of the chooser (fixed identifiers) and what each does: the frame step,
// the hide, the status bar's clock and the start; and the start, hide and close themselves.
#pragma once

#include "platform/kernel/types.h"

inline constexpr UINT kFrameTimer = 1029;  // 60 ms: redraw, held buttons, fling
inline constexpr UINT kHideTimer = 1030;   // 0 ms after RequestHide
inline constexpr UINT kClockTimer = 1031;  // 1000 ms: the status bar's clock
inline constexpr UINT kStartTimer = 1032;  // 0 ms (80 ms on a focus gain in the grid): StartOrShow

inline constexpr UINT kFrameMs = 60;
inline constexpr UINT kClockMs = 1000;
inline constexpr UINT kGridFocusStartMs = 80;

void SetAllTimer();
void KillAllTimer();
void OnChooserTimer(UINT_PTR id);
// Timer 1032: a pending start loads its first list and slides it in; the timers run again.
void StartOrShow();
// hide 0: the links to the watcher and the sensors closed (the program is ending); hide 1:
// the chooser slides away and is minimised, the settings program brought forward. True.
bool CloseChooser(BYTE hide);
// The hide asked for on timer 1030.
void RequestHide();
