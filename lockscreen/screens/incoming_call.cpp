// IsIncomingCall: the phone's state value says whether a call is ringing.
#include "lockscreen/screens/incoming_call.h"

#include "platform/registry/registry.h"

namespace {

constexpr DWORD kPhoneStatusIncoming = 0x10000;

}  // namespace

bool IsIncomingCall() {
  DWORD status = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Status", &status);
  return (status & kPhoneStatusIncoming) != 0;
}
