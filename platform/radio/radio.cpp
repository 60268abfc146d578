// The radio functions over the device link: the device keeps the radios' states.
#include "platform/radio/radio.h"

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "platform/text/wide_strings.h"

namespace {

constexpr HRESULT kOk = 0;
constexpr HRESULT kFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);

}  // namespace

HRESULT GetWirelessDevices(RDD** devices, DWORD) {
  if (!devices) return kInvalidArgument;
  *devices = nullptr;
  wire::RadioListAnswer list;
  if (!platform::link::Call(wire::RadioListRequest{}, &list)) return kFail;
  // Points at the link to fill next, first the caller's variable and then each record's pNext, so
  // the chain keeps the answer's order.
  RDD** tail = devices;
  for (const wire::RadioEntry& radio : list.radios) {
    // The braces zero the record, so pNext is null and the last radio ends the chain without
    // further work.
    RDD* device = new RDD{};
    device->DeviceType = static_cast<DWORD>(radio.type);
    device->dwState = radio.state;
    device->dwDesired = radio.state;
    device->dwRadioId = radio.radio;
    wcsncpy(device->szDeviceName, radio.name.c_str(), 63);
    // wcsncpy writes no terminator when the name has 63 units or more, so the last slot is set by
    // hand.
    device->szDeviceName[63] = 0;
    *tail = device;
    tail = &device->pNext;
  }
  return kOk;
}

HRESULT ChangeRadioState(RDD* device, DWORD state, DWORD) {
  if (!device || state > 1) return kInvalidArgument;
  wire::RadioChangeAnswer changed;
  if (!platform::link::Call(wire::RadioChangeRequest{device->dwRadioId, state}, &changed)) return kFail;
  // Whatever error the device reports becomes kInvalidArgument, and the record keeps its old
  // dwDesired.
  if (changed.error != 0) return kInvalidArgument;
  device->dwDesired = state;
  return kOk;
}

HRESULT FreeDeviceList(RDD* devices) {
  while (devices) {
    // Read before the delete, because the link lives in the record being freed.
    RDD* next = devices->pNext;
    delete devices;
    devices = next;
  }
  return kOk;
}
