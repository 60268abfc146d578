// The input method over the device's window server, which remembers the key behind the
// last VK_PROCESSKEY it sent.
#include "platform/input_method.h"

#include <vector>

#include "platform/device_link.h"

BOOL ImmDisableIME(DWORD) { return TRUE; }

UINT ImmGetVirtualKey(HWND hwnd) {
  wire::WireWriter w;
  w.u32(HwndToId(hwnd));
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::ImeKey, w, &reply)) return 0;
  wire::WireReader in(reply);
  uint32_t vk = in.u32();
  return in.failed() ? 0 : vk;
}
