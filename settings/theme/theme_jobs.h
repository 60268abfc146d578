// How the window thread hands a theme job to its worker: the job is marked first and only
// then is the worker's start event set (never pulsed), so that no tap meanwhile finds the
// page without its running job.
#pragma once

// The theme page's Save Theme: the job marked as saving and the save worker started.
void StartThemeSave();
// KeloC chose a theme archive (LoadTheme written, WM_ThemeChosen posted): the load worker
// started for it.
void RequestThemeLoad();
