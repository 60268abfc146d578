// Injected keys through the device's window server.
#include "platform/input/key_injection.h"

#include "platform/link/device_link.h"

void keybd_event(BYTE vk, BYTE, DWORD flags, DWORD) {
  platform::link::Ask(wire::KeyInjectRequest{vk, (flags & KEYEVENTF_KEYUP) == 0});
}
