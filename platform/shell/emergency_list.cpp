// The emergency numbers come from the phone: its profile's list, or what the control
// commands set.
#include "platform/shell/emergency_list.h"

#include <algorithm>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

HRESULT SHGetEmergencyCallList(WCHAR* buffer, UINT units) {
  if (!buffer || units == 0) return E_INVALIDARG;
  wire::EmergencyListAnswer answer;
  if (!platform::link::Call(wire::EmergencyListRequest{units}, &answer) || !answer.ok) return E_FAIL;
  const size_t n = std::min<size_t>(answer.list.size(), units);
  std::copy(answer.list.begin(), answer.list.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  return S_OK;
}
