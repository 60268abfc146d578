// The input method's calls that a full-screen program uses to read keys the input method
// took (VK_PROCESSKEY).
#pragma once

#include "platform/kernel/types.h"

// Switches the input method off for the thread (0 the calling thread); always TRUE.
BOOL ImmDisableIME(DWORD threadId);
// The virtual key behind the last VK_PROCESSKEY the phone sent; 0 when there was none or
// without a device.
UINT ImmGetVirtualKey(HWND hwnd);
