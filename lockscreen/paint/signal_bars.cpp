// The signal bars.
#include "lockscreen/paint/signal_bars.h"

#include "lockscreen/window/kept_values.h"
#include "platform/registry/registry.h"

DWORD GetSignalStrength() {
  DWORD raw = 0;
  if (FAILED(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Signal Strength Raw", &raw))) return 0;
  return raw;
}

void SetSignalBars(BYTE raw) { Kept.SignalBars = static_cast<BYTE>(static_cast<BYTE>(raw + 5) / 20); }
