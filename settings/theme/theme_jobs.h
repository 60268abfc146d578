// How the window thread hands a theme job to its worker: the job is marked first and only
// then is the worker's start event set (never pulsed), so that no tap meanwhile finds the
// page without its running job.
#pragma once

// The theme page's Save Theme, once the panel's texts are rendered: the settings as they
// stand go to the save worker. Nothing while a job runs.
void StartThemeSave();
// KeloC chose a theme archive (LoadTheme written, WM_ThemeChosen posted): the panel's texts
// rendered and the load worker started for it. Ignored (and logged) while a job runs or its
// notice is shown, and when the file does not exist.
void RequestThemeLoad();
