// The lock window's procedure.
#pragma once

#include "platform/windows/window.h"

LRESULT LockWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
