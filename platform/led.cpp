// The notification LED calls over the device link.
#include "platform/led.h"

#include <vector>

#include "platform/device_link.h"
#include "platform/errors.h"

BOOL NLedGetDeviceInfo(UINT nInfoId, void* pOutput) {
  if (nInfoId != NLED_COUNT_INFO_ID || !pOutput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<uint8_t> reply;
  // The request has no payload. A failed call gives ERROR_GEN_FAILURE, while an answer that is
  // short or says no gives ERROR_NOT_SUPPORTED.
  if (!platform::link::Call(wire::Op::LedInfo, wire::WireWriter(), &reply)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  wire::WireReader in(reply);
  uint8_t ok = in.u8();
  uint32_t count = in.u32();
  // Tested once after both reads, so count reaches the caller only when the whole reply was
  // readable.
  if (in.failed() || !ok) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  static_cast<NLED_COUNT_INFO*>(pOutput)->cLeds = count;
  return TRUE;
}

BOOL NLedSetDevice(UINT nDeviceId, void* pInput) {
  if (nDeviceId != NLED_SETTINGS_INFO_ID || !pInput) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto* settings = static_cast<const NLED_SETTINGS_INFO*>(pInput);
  wire::WireWriter w;
  // Only the LED number and its state travel, in this order.
  w.u32(settings->LedNum).i32(settings->OffOnBlink);
  std::vector<uint8_t> reply;
  if (!platform::link::Call(wire::Op::LedSet, w, &reply)) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  wire::WireReader in(reply);
  uint8_t ok = in.u8();
  // A refusal by the device sets the same error as a wrong id or null input above.
  if (in.failed() || !ok) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
