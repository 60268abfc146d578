// The window thread's side of the theme jobs: the two workers started and stopped with the
// program, a job handed over, the panel's texts rendered as the load goes on, and each job's
// end taken at its timer.
#pragma once

// Creates both pairs of events and starts the save worker, then the load worker. False
// (logged) when one cannot be started: the program then skips its message loop.
bool StartThemeThreads();
// Sets both cancel marks and stops both workers (each given 500 ms, then left to end with
// the process), closing their events.
void StopThemeThreads();

// The panel texts the load worker asked for since the last call (each frame).
void UpdateThemePanelTexts();
// The timers' ends: the job marked done, the keep-awake timer stopped, the progress set; a
// saved archive that was cancelled removed with the temporary theme.reg; a loaded theme
// taken into the settings and the program left.
void OnThemeSaved();
void OnThemeLoaded();
