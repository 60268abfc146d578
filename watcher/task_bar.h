// The shell's task bar out of the way of a caller screen, and back.
#pragma once

// Moves the task bar above the screen with no size, once (a task bar not at the top edge
// is already moved); nothing without a task bar.
void MoveTaskBarOff();
// Puts the task bar back at the top, as wide as the work area, and updates it.
void MoveTaskBarBack();
