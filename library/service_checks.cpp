// The logged file test and the stylus test.
#include "library/service_checks.h"

#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "platform/registry/registry.h"

int FileExistsLogged(const WCHAR* name) {
  if (!name || !name[0]) return 0;  // nothing to test, nothing to log
  int exists = FileExists(name) ? 1 : 0;
  if (ProgramDebugOn) LogPrintf(u"%s (%d)", name, exists);
  return exists;
}

int StylusStatusAvailable() {
  DWORD status = 0;
  return SUCCEEDED(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\Keybd", u"StylusOutStatus", &status)) ? 1 : 0;
}
