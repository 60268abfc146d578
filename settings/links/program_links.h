// How the settings program reaches the other three programs of its folder: posts to the
// watcher and to the lock screen (their windows found at each use), the chooser started with
// a start path or asked to choose again, and the watcher's restart after a Save. Every
// program is started from the program folder without a shell, its parameters verbatim.
#pragma once

#include "messages/choose_requests.h"
#include "platform/kernel/types.h"

// Posts msg with wParam and lParam 0 to the watcher's window; false (nothing posted) when the
// watcher has no window.
bool PostWatcherMessage(UINT msg, WPARAM wParam);
// Posts msg with wParam and lParam 0 to Kelo's window when it has one.
void PostLockScreenMessage(UINT msg, WPARAM wParam);

// Sets the chooser-start flag; a running KeloC gets WM_ChooseItem with the request (the path
// is not sent); otherwise keloc.exe of the program folder is started with the path (at most
// 259 units, longer is cut) as its whole command line. An empty path of the two wallpaper
// requests becomes the gfx folder's wallpaper.jpg or wallpaperL.jpg. Failures are logged
// with DebugOn only.
void StartChooser(const WCHAR* startPath, ChooseRequest request);
// The chooser's start path for a file pattern: "FOLDER\PATTERN" into `out` (MAX_PATH units),
// FOLDER the program folder or, with `programFiles`, the system's program-files folder.
void ChooserPattern(WCHAR* out, const WCHAR* pattern, bool programFiles);

// Closes Kelo and the watcher, waits for the watcher's window to go (at most 20 times
// 500 ms, the window thread blocked), then starts Pexo2.exe without arguments; a watcher that
// does not close gets the notice "Cannot restart Pexo2, please soft-reset your device." and
// no new watcher.
void RestartWatcher();
