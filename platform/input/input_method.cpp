// The input method over the device's window server, which remembers the key behind the
// last VK_PROCESSKEY it sent.
#include "platform/input/input_method.h"

#include "platform/link/device_link.h"

BOOL ImmDisableIME(DWORD) { return TRUE; }

UINT ImmGetVirtualKey(HWND hwnd) { return platform::link::Ask(wire::ImeKeyRequest{HwndToId(hwnd)}).vk; }
