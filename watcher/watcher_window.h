// The hidden watcher window: its class, its creation, and its procedure: the sender check in
// front of everything, then one handler for each message of the watcher's table (the window's
// life with the closing notice, the timers, Kelo's lock and screens, the calls, the battery
// and the clients, the settings refresh, the personal store, the state values); the handlers
// live in the files named after what they hold.
#pragma once

#include "platform/windows/window.h"

// Registers the class "Pexo2" (CS_HREDRAW | CS_VREDRAW, white stock brush, no menu,
// WatcherWndProc); the class atom, 0 on failure.
ATOM RegisterWatcherClass(HINSTANCE instance);
// Creates the window of class and title "Pexo2", style WS_BORDER, at (-1, -1) with size 0,
// hides it and keeps the task bar window and its height. 1, or 0 when no window was made.
BOOL CreateWatcherWindow(HINSTANCE instance);

// With `DebugOn` every call first logs "Message: 0x%0X 0x%0X 0x%0X". A message the sender
// check refuses returns 0; handled messages return 1; every other message goes to the
// default procedure.
LRESULT WatcherWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The closing notice's text and title.
inline constexpr const char16_t* kClosingNoticeFormat = u"Pexo2 & %s are closing...";
