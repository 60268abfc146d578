// Program-wide values of the lock screen set at start-up and owned by the window thread.
#pragma once

#include "library/display.h"
#include "platform/types.h"

// Set when the command line begins with "-hide".
extern BYTE StartHidden;
// Cleared as the last step of start-up; while set the window ignores activation, focus
// and position messages that creating and showing it generate.
extern BYTE StartingUp;
// The lock screen holds the lock.
extern BYTE LockActive;

extern HINSTANCE LockInstance;
extern HWND LockWindow;
// The task bar, looked up once at the end of start-up.
extern HWND TaskBarWindow;
// The watcher's window as start-up found it (possibly none).
extern HWND WatcherWindow;

// The folder of the program file, without the trailing backslash.
extern WCHAR InstallFolder[MAX_PATH];

// The one display back-end of the program.
extern Display LockDisplay;

// The worker thread (weather) and the event that ends it; created with the window.
extern HANDLE WeatherQuitEvent;
extern HANDLE WeatherThread;
