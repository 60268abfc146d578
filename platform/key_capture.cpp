// Key capture through the device's window server.
#include "platform/key_capture.h"

#include <vector>

#include "platform/device_link.h"

namespace {

bool SetCapture(bool on) {
  wire::WireWriter w;
  w.u8(on ? 1 : 0);
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::KeyCapture, w, &reply)) return false;
  wire::WireReader in(reply);
  uint8_t ok = in.u8();
  // A reply too short to hold the byte counts as a refusal, like a 0 from the device.
  return !in.failed() && ok != 0;
}

}  // namespace

BOOL AllKeys(BOOL allKeys) { return SetCapture(allKeys != FALSE) ? TRUE : FALSE; }

namespace platform::gx {

// These send the same request as AllKeys, so GXCloseInput asks the device for the same thing as
// AllKeys(FALSE).
int GXOpenInput() { return SetCapture(true) ? 1 : 0; }
int GXCloseInput() { return SetCapture(false) ? 1 : 0; }

}  // namespace platform::gx
