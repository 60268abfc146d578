// The virtual key codes of the phone's keys that the programs handle.
#pragma once

#define VK_CANCEL 0x03
#define VK_BACK 0x08
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_NUMPAD0 0x60
#define VK_NUMPAD9 0x69
#define VK_F1 0x70  // left soft key; answer
#define VK_F2 0x71  // right soft key; ignore
#define VK_F3 0x72  // talk
#define VK_F4 0x73  // end
#define VK_F6 0x75  // volume up
#define VK_F7 0x76  // volume down
#define VK_F8 0x77  // star
#define VK_F9 0x78  // pound
#define VK_PROCESSKEY 0xE5  // a key taken by the input method
