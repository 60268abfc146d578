// The lock screen's program-wide values.
#include "lockscreen/window/lock_state.h"

BYTE StartHidden = 0;
BYTE StartingUp = 1;
BYTE LockActive = 0;
HINSTANCE LockInstance = nullptr;
HWND LockWindow = nullptr;
HWND TaskBarWindow = nullptr;
HWND WatcherWindow = nullptr;
WCHAR InstallFolder[MAX_PATH] = {};
Display LockDisplay;
HANDLE WeatherQuitEvent = nullptr;
HANDLE WeatherThread = nullptr;
