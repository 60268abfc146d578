// LoadRadioFunctions, FreeRadioFunctions and SetRadioState.
#include "watcher/radio_switch.h"

#include "platform/kernel/modules.h"
#include "watcher/watcher_state.h"

namespace {

// The platform's own meaning of ChangeRadioState's third argument; the watcher always gives 1.
constexpr DWORD kChangeRadioSaveAction = 1;

}  // namespace

// Each pointer is stored as soon as it is found, so a failure leaves the earlier ones set.
// SetRadioState therefore tests all three before using any.
bool LoadRadioFunctions() {
  HMODULE library = LoadLibraryW(u"ossvcs.dll");
  // Stored before the exports are looked up, so FreeRadioFunctions can free the library after a
  // partial load too.
  Watcher.RadioLibrary = library;
  if (!library) return false;
  auto getDevices =
      reinterpret_cast<GetWirelessDevicesFunction>(GetProcAddress(library, MAKEINTRESOURCE(OSSVCS_GET_WIRELESS_DEVICES)));
  if (!getDevices) return false;
  Watcher.GetDevicesFn = getDevices;
  auto changeState =
      reinterpret_cast<ChangeRadioStateFunction>(GetProcAddress(library, MAKEINTRESOURCE(OSSVCS_CHANGE_RADIO_STATE)));
  if (!changeState) return false;
  Watcher.ChangeStateFn = changeState;
  auto freeDevices =
      reinterpret_cast<FreeDeviceListFunction>(GetProcAddress(library, MAKEINTRESOURCE(OSSVCS_FREE_DEVICE_LIST)));
  if (!freeDevices) return false;
  Watcher.FreeDevicesFn = freeDevices;
  return true;
}

void FreeRadioFunctions() {
  // The pointers are cleared before the library goes, so a later SetRadioState finds none and
  // returns kNoRadioList.
  Watcher.GetDevicesFn = nullptr;
  Watcher.ChangeStateFn = nullptr;
  Watcher.FreeDevicesFn = nullptr;
  // The exchange takes the handle out, so a second call frees nothing.
  if (HMODULE library = Watcher.RadioLibrary.exchange(nullptr)) FreeLibrary(library);
}

int SetRadioState(DWORD type, DWORD state) {
  GetWirelessDevicesFunction getDevices = Watcher.GetDevicesFn;
  ChangeRadioStateFunction changeState = Watcher.ChangeStateFn;
  FreeDeviceListFunction freeDevices = Watcher.FreeDevicesFn;
  if (!getDevices || !changeState || !freeDevices) return kNoRadioList;
  RDD* devices = nullptr;
  if (getDevices(&devices, 0) != 0) return kNoRadioList;
  if (!devices) return kRadioSwitched;
  // Overwritten by each matching radio. If the first of two fails and the second succeeds, the
  // result is kRadioSwitched.
  HRESULT last = 0;
  for (RDD* device = devices; device; device = device->pNext)
    if (device->DeviceType == type) last = changeState(device, state, kChangeRadioSaveAction);
  freeDevices(devices);
  return last != 0 ? kRadioChangeFailed : kRadioSwitched;
}
