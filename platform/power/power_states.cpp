// SetSystemPowerState, PowerPolicyNotify and SystemIdleTimerReset, answered by the device's power manager.
#include "platform/power/power_states.h"

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

// Passes each request to the device in one blocking round trip and turns the answer into the
// caller's form of result. When the link fails, the state and policy calls report
// ERROR_NOT_SUPPORTED, while the idle reset and the switch-off drop the answer, so their callers
// learn nothing of a failure.
DWORD SetSystemPowerState(LPCWSTR name, DWORD flags, DWORD) {
  wire::PowerStateRequest request;
  if (name) request.name = name;
  request.flags = flags;
  wire::PowerStateAnswer answer{ERROR_NOT_SUPPORTED};
  if (!platform::link::Call(request, &answer)) answer.error = ERROR_NOT_SUPPORTED;
  return answer.error;
}

BOOL PowerPolicyNotify(DWORD policy, DWORD data) {
  wire::PowerPolicyAnswer answer;
  if (!platform::link::Call(wire::PowerPolicyRequest{policy, data}, &answer)) answer.error = ERROR_NOT_SUPPORTED;
  // Zero means success; the last error is left untouched then.
  if (answer.error) {
    SetLastError(answer.error);
    return FALSE;
  }
  return TRUE;
}

void SystemIdleTimerReset() {
  wire::PowerIdleResetAnswer answer;
  platform::link::Call(wire::PowerIdleResetRequest{}, &answer);
}

void HTCUtilDeviceOff() {
  wire::DeviceOffAnswer answer;
  platform::link::Call(wire::DeviceOffRequest{}, &answer);
}
