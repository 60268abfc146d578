// WM_DeviceOff, sent by Kelo's power-off slider: the phone is switched off through the phone
// maker's utility library when the phone has it, else by the program the user configured as
// `ShutDownEXE`. The sender is Kelo's, checked by the message table.
#pragma once

#include "platform/windows/window.h"

// The utility library whose presence chooses the first way.
inline constexpr const char16_t* kDeviceOffLibrary = u"\\Windows\\HtcUtil.dll";
// The pause after a switch-off was started.
inline constexpr DWORD kDeviceOffPauseMs = 500;

// WM_DeviceOff: 1 when a switch-off was started (then after a 500 ms pause), 0 when nothing
// happened (no `ShutDownEXE`, or its file is missing).
LRESULT OnDeviceOff();
