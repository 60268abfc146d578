// The navigation wheel's calls over the device link; the device posts the steps.
#include "platform/sensors/nav_wheel.h"

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/windows/window.h"

namespace {

// Sends the wheel's open, mode and close calls through one shared request, which differs in the
// call code, window and value. Close names no window, so the device gets window 0.
BOOL CallWheel(wire::NavWheelCall call, HWND window, DWORD value) {
  wire::NavWheelRequest request;
  request.call = call;
  request.window = window ? HwndToId(window) : 0;
  request.value = value;
  wire::NavWheelAnswer answer;
  // A failed link call and a refusal by the device look the same to the program.
  if (!platform::link::Call(request, &answer) || !answer.ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL HTCNavOpen(HWND window, DWORD flags) { return CallWheel(wire::NavWheelCall::Open, window, flags); }

BOOL HTCNavSetMode(HWND window, DWORD mode) { return CallWheel(wire::NavWheelCall::SetMode, window, mode); }

BOOL HTCNavClose(DWORD mode) { return CallWheel(wire::NavWheelCall::Close, nullptr, mode); }
