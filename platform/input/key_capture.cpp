// Key capture through the device's window server.
#include "platform/input/key_capture.h"

#include "platform/link/device_link.h"

namespace {

bool SetCapture(bool on) { return platform::link::Ask(wire::KeyCaptureRequest{on}).ok; }

}  // namespace

BOOL AllKeys(BOOL allKeys) { return SetCapture(allKeys != FALSE) ? TRUE : FALSE; }

namespace platform::gx {

int GXOpenInput() { return SetCapture(true) ? 1 : 0; }
int GXCloseInput() { return SetCapture(false) ? 1 : 0; }

}  // namespace platform::gx
