// EmergencyListHas, DialRequestAllowed and OnDialNumber.
#include "watcher/emergency_dial.h"

#include <cstring>

#include "library/debug_on.h"
#include "library/log_file.h"
#include "platform/registry/registry.h"
#include "platform/shell/emergency_list.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

namespace {

// The buffer the phone's emergency call list is read into, in characters.
constexpr size_t kEmergencyListChars = 1024;

size_t Length(const WCHAR* s, size_t cap) {
  size_t n = 0;
  while (n < cap && s[n]) ++n;
  return n;
}

bool EqualText(const WCHAR* a, const WCHAR* b, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The phone's emergency call list into `list` (zeroed first); false when it is not there.
bool ReadEmergencyCallList(WCHAR* list, size_t listChars) {
  std::memset(list, 0, listChars * sizeof(WCHAR));
  return SUCCEEDED(SHGetEmergencyCallList(list, static_cast<UINT>(listChars)));
}

}  // namespace

bool EmergencyListHas(const WCHAR* list, size_t listChars, const WCHAR* number) {
  if (!list || !number || !number[0]) return false;
  size_t numberChars = Length(number, kDialNumberChars + 1);
  size_t at = 0;
  while (at < listChars && list[at]) {
    size_t entryChars = Length(list + at, listChars - at);
    // An entry cut by the buffer's end may be part of a longer number: it matches nothing.
    if (at + entryChars == listChars) return false;
    if (entryChars == numberChars && EqualText(list + at, number, numberChars)) return true;
    at += entryChars + 1;
  }
  return false;
}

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
