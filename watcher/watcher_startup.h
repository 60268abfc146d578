// The watcher's start as the single instance, in its fixed order, and its message loop.
#pragma once

#include "platform/kernel/types.h"

// The program version written to the log at start.
inline constexpr const char16_t* kWatcherVersion = u"Pexo2 1.0";
// A start this soon after the phone's boot (its tick count, unsigned) is a boot start.
inline constexpr DWORD kBootStartMs = 60000;

bool IsBootStart(DWORD tick);

// Kelo at start: "-show" shows Kelo (starting it visible) and marks the lock; a boot start
// with `PasswordLock` on arms WM_BootLock for `DelayBootUpMS` (the PIN is asked for then);
// otherwise Kelo is woken, and started hidden with "-hide" when it does not run.
void StartKelo(const WCHAR* commandLine, bool bootStart);

// Everything before the message loop. False when the program ends at once, silently: the
// class cannot be registered, kelo.exe is missing from the install folder, or the window
// cannot be created.
bool StartWatcher(HINSTANCE instance, const WCHAR* commandLine);

// GetMessage, TranslateMessage, DispatchMessage until the quit message.
void RunWatcherLoop();
