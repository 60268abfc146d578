// The notification LED calls over the device link.
#include "platform/led/led.h"

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

BOOL NLedGetDeviceInfo(UINT nInfoId, void* pOutput) {
  if (nInfoId != NLED_COUNT_INFO_ID || !pOutput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  wire::LedInfoAnswer info;
  if (!platform::link::Call(wire::LedInfoRequest{}, &info)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // A missing LED driver is told by the answer itself, not by a failed call, hence the separate
  // error. The caller's struct is written only after both tests pass.
  if (!info.present) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  static_cast<NLED_COUNT_INFO*>(pOutput)->cLeds = info.count;
  return TRUE;
}

BOOL NLedSetDevice(UINT nDeviceId, void* pInput) {
  if (nDeviceId != NLED_SETTINGS_INFO_ID || !pInput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* settings = static_cast<const NLED_SETTINGS_INFO*>(pInput);
  wire::LedSetAnswer set;
  wire::LedSetRequest request{settings->LedNum, static_cast<wire::LedState>(settings->OffOnBlink)};
  if (!platform::link::Call(request, &set)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  // The device answered but refused the setting. The caller sees the same error as for a wrong id
  // or null input; ERROR_GEN_FAILURE is kept for a call that failed.
  if (!set.ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
