// SettingsWndProc: everything that happens in the settings program enters here.
#pragma once

#include "platform/windows/window.h"

LRESULT SettingsWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
