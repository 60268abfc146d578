// ComputeExePaths.
#include "watcher/exe_paths.h"

#include "library/log_file.h"
#include "library/path_helpers.h"
#include "library/service_checks.h"
#include "messages/program_names.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "watcher/watcher_state.h"

namespace {

// The shortest folder whose sibling is formed by cutting two characters and adding one.
constexpr size_t kSiblingMinimum = 3;

// The paths are read by the other threads: a reading of the settings again, which finds
// the same paths, leaves them untouched.
void SetPath(WCHAR* path, const WCHAR* value) {
  if (wcscmp(path, value) == 0) return;
  wcsncpy(path, value, MAX_PATH - 1);
  path[MAX_PATH - 1] = 0;
}

}  // namespace

void ComputeExePaths() {
  WCHAR folder[MAX_PATH] = {};
  GetInstallFolder(folder, MAX_PATH);  // empty without one

  WCHAR kelo[MAX_PATH] = {};
  _snwprintf(kelo, MAX_PATH - 1, u"%s\\%s", folder, kLockProgramFile);
  if (Watcher.DebugOn) LogPrintf(u"%s path: %s", kLockWindowName, kelo);

  WCHAR fenu[MAX_PATH] = {};
  _snwprintf(fenu, MAX_PATH - 1, u"%s\\%s", folder, kFenuProgramFile);
  size_t length = wcslen(folder);
  if (!FileExistsLogged(fenu) && length >= kSiblingMinimum) {
    WCHAR sibling[MAX_PATH] = {};
    wcsncpy(sibling, folder, length - 2);
    sibling[length - 2] = u'P';
    sibling[length - 1] = 0;
    _snwprintf(fenu, MAX_PATH - 1, u"%s\\%s", sibling, kFenuProgramFile);
  }
  SetPath(Watcher.InstallFolder, folder);
  SetPath(Watcher.KeloPath, kelo);
  SetPath(Watcher.FenuPath, fenu);
}
