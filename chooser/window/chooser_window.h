// ChooserWndProc: the window procedure of class "KeloC".
#pragma once

#include "platform/windows/window.h"

LRESULT ChooserWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
