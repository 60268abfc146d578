// The lock window in and out of the shell's full-screen mode.
#pragma once

// Hides the task bar, the input-panel button and the start icon (`FullScreenHideSet`).
void EnterFullScreen();
// Shows the task bar and the start icon again (`FullScreenShowSet`).
void LeaveFullScreen();
