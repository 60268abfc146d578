// Low-level keyboard hooks: a procedure that sees every key of the phone before any window
// does, and may swallow it. The device calls it on the thread that installed it, while that
// thread retrieves messages or waits in a send.
#pragma once

#include "platform/kernel/types.h"

#define WH_KEYBOARD_LL 20
#define HC_ACTION 0
#define LLKHF_INJECTED 0x00000010

// The record a low-level keyboard hook gets: its first field is the virtual-key code.
struct KBDLLHOOKSTRUCT {
  DWORD vkCode;
  DWORD scanCode;
  DWORD flags;
  DWORD time;
  uintptr_t dwExtraInfo;
};

// lParam carries the record's address, so it is as wide as a pointer here.
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LONG_PTR lParam);

// Installs `proc` for the calling thread (only WH_KEYBOARD_LL, for every thread: `threadId`
// 0); null with ERROR_INVALID_PARAMETER for another kind or without a device.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE instance, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the key on to the next hook and then to the phone: 0.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LONG_PTR lParam);
