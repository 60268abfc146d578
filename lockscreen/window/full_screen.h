// The lock window in front and in the shell's full-screen mode, and the request that has the
// watcher send its state again.
#pragma once

// Hides the task bar, the input-panel button and the start icon (`FullScreenHideSet`).
void EnterFullScreen();
// Shows the task bar and the start icon again (`FullScreenShowSet`).
void LeaveFullScreen();
// Brings the lock window in front of another window that came up, full screen, with its
// display resumed.
void SetSlideForeground();
// WM_RequestState to the watcher with the screen size; the watcher answers by sending its
// counts and music values again.
void SendScreenSize();
