// The screen going off when a screen-off timer expires.
#pragma once

// The lock screen is drawn once more, its timers stop, and the watcher is asked to blank
// the display (`blankOnly`: WM_OffDisplay) or to suspend the phone (WM_SuspendRequest).
void TurnOffLCD(bool blankOnly);
