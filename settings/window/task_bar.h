// The phone's task bar, moved off the screen while the settings program is in front and
// put back when it leaves or another program comes in front.
#pragma once

// Moves the task bar to (-1, -1) with no size, keeping its rectangle; nothing when this
// program moved it already, when there is none or when another program moved it away.
void HideTaskBar();
// Moves the task bar back to its kept rectangle; nothing when it was not moved.
void UnHideTaskBar();
