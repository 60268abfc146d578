// How every part of the watcher reaches Kelo: its window, found again only when the kept
// handle is no longer a window, and posts and sends to it.
#pragma once

#include "platform/windows/window.h"

// Keeps the watcher state's KeloWindow when it is still a window; else looks Kelo's window
// up (null when Kelo does not run) and logs "SlideWnd %0X" with `DebugOn`.
void FindSlideWnd();
// Posts to Kelo with lParam = `DisplayOff`. 1 when posted, 0 when Kelo has no window (or
// the post failed because the window went away meanwhile).
BOOL PostToSlide(UINT msg, WPARAM wParam);
// Sends to Kelo with lParam 0; nothing without Kelo.
void SendToSlide(UINT msg, WPARAM wParam);
