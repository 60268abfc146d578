// The watcher's log-on to the personal store and the change subscriptions of its folders.
#pragma once

#include "platform/windows/window.h"

// Logs on once with `window` (which gets the store's item messages); S_OK at once when
// logged on. On failure nothing is held and COM is ended again.
HRESULT PoomLogon(HWND window);
// Logs off, releases the application object and ends COM for the thread.
void PoomLogoff();
// Sets the folder's change-notification property to `value` (1: changes by other programs).
// E_FAIL when not logged on, E_INVALIDARG for value 0.
HRESULT SubscribeFolderChanges(int folder, DWORD value);
