// ReadStartupSettings.
#include "watcher/startup_settings.h"

#include "library/config_values.h"
#include "library/debug_on.h"
#include "watcher/watcher_state.h"

// Reads into locals and stores PasswordLock and the delay only when their reads succeed, so a
// failure leaves the defaults in place. DebugOn does not depend on the key opened here.
void ReadStartupSettings() {
  Watcher.DebugOn = ReadDebugOn();
  ProgramDebugOn = Watcher.DebugOn;
  HKEY key = OpenConfigurationKey();
  if (!key) return;
  BYTE passwordLock = 0;
  if (ReadConfigByte(key, u"PasswordLock", &passwordLock)) Watcher.PasswordLock = passwordLock;
  DWORD delay = 0;
  if (ReadConfigDword(key, u"DelayBootUpMS", &delay)) Watcher.DelayBootUpMS = delay;
  RegCloseKey(key);
}
