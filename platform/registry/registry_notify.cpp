// The shell's registry change notifications over the device link.
#include "platform/registry/registry_notify.h"

#include "platform/link/device_link.h"
#include "platform/registry/key_handles.h"
#include "platform/windows/window.h"

namespace {

// Turns each registry notification call into one request over the device link and returns the
// device's own result. The HREGNOTIFY a program holds is the device's number for the registration,
// carried as a pointer value, so nothing is stored on this side. When the link call itself fails,
// the answer is not used and the caller gets kNoDevice.
constexpr HRESULT kNoDevice = static_cast<HRESULT>(0x8007001Fu);  // ERROR_GEN_FAILURE as an HRESULT

uint32_t HandleNumber(HREGNOTIFY h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

}  // namespace

HRESULT RegistryNotifyWindow(HKEY hKey, LPCWSTR pszSubKey, LPCWSTR pszValueName, HWND hWnd, UINT msg, DWORD dwUserData,
                             const NOTIFICATIONCONDITION* pCondition, HREGNOTIFY* phNotify) {
  if (!phNotify) return E_INVALIDARG;
  *phNotify = nullptr;
  wire::RegNotifyRequest request;
  // Key and subkey are resolved before anything is sent, so a pair that does not resolve leaves no
  // registration on the device.
  if (!platform::RegistryKeyBelow(hKey, pszSubKey, &request.key)) return E_INVALIDARG;
  // A null name and an empty one reach the device as the same request.
  request.name = pszValueName ? std::u16string(pszValueName) : std::u16string();
  request.window = HwndToId(hWnd);
  request.message = msg;
  request.data = static_cast<int32_t>(dwUserData);
  if (pCondition) {
    request.conditional = true;
    request.condition = {pCondition->ctComparisonType, pCondition->dwMask, pCondition->TargetValue};
  }
  wire::RegNotifyAnswer answer;
  if (!platform::link::Call(request, &answer)) return kNoDevice;
  // A negative HRESULT leaves the handle null. On success handle 5 becomes the pointer value 5,
  // which HandleNumber turns back into 5 for the later calls.
  if (answer.error >= 0) *phNotify = reinterpret_cast<HREGNOTIFY>(static_cast<uintptr_t>(answer.handle));
  return answer.error;
}

HRESULT RegistryBatchNotification(HREGNOTIFY hNotify, DWORD dwMillisecondIdle, DWORD dwMillisecondMax) {
  wire::RegNotifyBatchAnswer answer;
  if (!platform::link::Call(wire::RegNotifyBatchRequest{HandleNumber(hNotify), dwMillisecondIdle, dwMillisecondMax},
                            &answer))
    return kNoDevice;
  return answer.error;
}

HRESULT RegistryCloseNotification(HREGNOTIFY hNotify) {
  wire::RegNotifyCloseAnswer answer;
  if (!platform::link::Call(wire::RegNotifyCloseRequest{HandleNumber(hNotify)}, &answer)) return kNoDevice;
  return answer.error;
}
