// The lock screen's two ways of talking to the watcher's window, found anew by its
// class and title "Pexo2" at every call (the watcher may have been restarted).
#pragma once

#include "platform/kernel/types.h"

// Posts the message to the watcher; the post's result, or 0 when there is no watcher window.
BOOL PostToWatcher(UINT message, WPARAM wParam, LPARAM lParam);
// Sends the message and waits for the watcher's answer; 0 when there is no watcher window.
// Used only where the lock screen must know the watcher acted (switching the phone off).
LRESULT SendToWatcher(UINT message, WPARAM wParam, LPARAM lParam);
