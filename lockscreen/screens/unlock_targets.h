// Where an unlock leads besides the lock screen going: the program run after an unlock, the
// phone's call history and the reminder bubble shown again.
#pragma once

// Starts the program of `UnlockRunEXE` when it names a file that exists; true when a start
// was attempted. A value of 260 characters or more counts as no program.
bool RunUnlockExe();
// The call history: the phone program's history window (WM_DialerShowHistory to "MSCprog").
void OpenCallHistory();
// Shows the reminder bubble again: the first notification of the reminder class is updated
// with the flags that force its bubble up.
void RefreshNotification();
