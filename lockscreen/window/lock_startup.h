// The lock screen's start: single instance, installation test, watcher start,
// window creation and the first loading of what the lock screen shows.
#pragma once

#include "platform/kernel/types.h"

// The program version written to the log at start.
inline constexpr const char16_t* kLockVersion = u"Kelo 1.0";

// Nonzero when the lock screen is ready; 0 ends the program.
BOOL InitLockInstance(HINSTANCE instance, int showCommand);
ATOM RegisterLockWindowClass(HINSTANCE instance);
// A second start forwards its request to the running instance; true when one was running.
bool ForwardToRunningInstance(const WCHAR* commandLine);
