// Pressing the phone's keys from a program: an injected key behaves as the real key (it
// passes the keyboard hooks, then acts on the phone or goes to the foreground window).
#pragma once

#include "platform/kernel/types.h"

#define KEYEVENTF_KEYUP 0x0002
#define KEYEVENTF_SILENT 0x0004
#define VK_OFF 0xDF

// Presses (or with KEYEVENTF_KEYUP releases) the virtual key `vk`; the scan code and the
// extra information are not used. Nothing happens without a device.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, DWORD extraInfo);
