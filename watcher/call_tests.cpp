// IsCallOnHold, IsTalkingOrOnHold, IsCallActive and IsSystemLockIncoming.
#include "watcher/call_tests.h"

#include "library/log_file.h"
#include "messages/program_names.h"
#include "platform/registry/registry.h"
#include "platform/windows/window.h"
#include "watcher/watcher_state.h"

namespace {

// Answers questions about the phone's state by combining the flags in Watcher with values the
// system keeps in the registry, which are read afresh on each call.
constexpr const char16_t* kPhoneStateKey = u"System\\State\\Phone";
constexpr DWORD kOnHoldBit = 0x4000;

DWORD ReadPhoneState(const char16_t* name) {
  DWORD value = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, kPhoneStateKey, name, &value);
  return value;
}

}  // namespace

// A status of 0x4001 gives 1, and 0x0001 gives 0.
BYTE IsCallOnHold() { return (ReadPhoneState(u"Status") & kOnHoldBit) ? 1 : 0; }

BYTE IsTalkingOrOnHold() { return (Watcher.Talking || IsCallOnHold()) ? 1 : 0; }

BYTE IsCallActive() {
  // The registry is consulted only when all three flags are zero.
  if (Watcher.Incoming || Watcher.Dialing || Watcher.Talking) return 1;
  return ReadPhoneState(u"Active Call Count") != 0 ? 1 : 0;
}

bool IsSystemLockIncoming() {
  // The window test comes first, so without that window the registry is not read.
  if (!FindWindowW(kSystemLockScreenClass, nullptr)) return false;
  DWORD lock = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State", u"Lock", &lock);
  if (!lock) return false;
  if (Watcher.DebugOn) LogPrintf(u"Found 6.5 incoming, but locked");
  return true;
}
