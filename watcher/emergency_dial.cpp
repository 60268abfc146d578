// DialRequestAllowed and OnDialNumber.
#include "watcher/emergency_dial.h"

#include <cstring>

#include "library/debug_on.h"
#include "library/emergency_call_list.h"
#include "library/log_file.h"
#include "platform/registry/registry.h"
#include "platform/shell/emergency_list.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

namespace {

// The buffer the phone's emergency call list is read into, in characters.
constexpr size_t kEmergencyListChars = 1024;

// The phone's emergency call list into `list` (zeroed first); false when it is not there.
bool ReadEmergencyCallList(WCHAR* list, size_t listChars) {
  std::memset(list, 0, listChars * sizeof(WCHAR));
  return SUCCEEDED(SHGetEmergencyCallList(list, static_cast<UINT>(listChars)));
}

}  // namespace

bool DialRequestAllowed(const WCHAR* number) {
  if (!Watcher.EmergencyPad) {
    if (Watcher.DebugOn) LogPrintf(u"WM_DialNumber refused: no emergency pad");
    return false;
  }
  WCHAR list[kEmergencyListChars];
  if (!ReadEmergencyCallList(list, kEmergencyListChars) || !EmergencyListHas(list, kEmergencyListChars, number)) {
    if (Watcher.DebugOn) LogPrintf(u"WM_DialNumber refused: not an emergency number");
    return false;
  }
  return true;
}

void OnDialNumber(WPARAM wParam) {
  if (wParam != 0) {
    CurrentLineClose();
    return;
  }
  WCHAR number[kDialNumberChars + 1] = {};
  RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, u"DialNumber", number, kDialNumberChars + 1);
  if (!number[0] || !DialRequestAllowed(number)) return;
  MakePhoneCall(number);
}
