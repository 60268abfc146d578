// Injected keys through the device's window server.
#include "platform/key_injection.h"

#include <vector>

#include "platform/device_link.h"

void keybd_event(BYTE vk, BYTE, DWORD flags, DWORD) {
  wire::WireWriter w;
  w.u32(vk).u8((flags & KEYEVENTF_KEYUP) ? 0 : 1);
  std::vector<uint8_t> reply;
  platform::link::Call(wire::Op::KeyInject, w, &reply);
}
