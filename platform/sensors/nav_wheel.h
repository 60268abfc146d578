// The maker's navigation wheel, the exports of HTCAPI.dll (present on phones whose profile has
// the wheel): a window asks for the wheel's steps, sets the mode in which it reports them and
// ends them. While the wheel is open at a window in mode 4, each step is posted to it as WM_NavWheel
// with wParam 0x800 (clockwise) or 0x900 (anticlockwise).
#pragma once

#include "platform/kernel/types.h"

// Open: `flags` 1. True when the wheel now reports to the window (one of the caller's windows).
BOOL HTCNavOpen(HWND window, DWORD flags);
// Mode 4 reports steps; any other mode keeps the wheel quiet.
BOOL HTCNavSetMode(HWND window, DWORD mode);
// Ends the caller's steps.
BOOL HTCNavClose(DWORD mode);

// The export types, as a program gets them by name from the module.
using HTCNavOpenFunction = BOOL (*)(HWND, DWORD);
using HTCNavSetModeFunction = BOOL (*)(HWND, DWORD);
using HTCNavCloseFunction = BOOL (*)(DWORD);
