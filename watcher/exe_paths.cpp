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

}  // namespace

void ComputeExePaths() {
  WCHAR folder[MAX_PATH] = {};
  GetInstallFolder(folder, MAX_PATH);  // empty without one
  wcsncpy(Watcher.InstallFolder, folder, MAX_PATH - 1);

  _snwprintf(Watcher.KeloPath, MAX_PATH - 1, u"%s\\%s", folder, kLockProgramFile);
  Watcher.KeloPath[MAX_PATH - 1] = 0;
  if (Watcher.DebugOn) LogPrintf(u"%s path: %s", kLockWindowName, Watcher.KeloPath);

  _snwprintf(Watcher.FenuPath, MAX_PATH - 1, u"%s\\%s", folder, kFenuProgramFile);
  Watcher.FenuPath[MAX_PATH - 1] = 0;
  size_t length = wcslen(folder);
  if (!FileExistsLogged(Watcher.FenuPath) && length >= kSiblingMinimum) {
    WCHAR sibling[MAX_PATH] = {};
    wcsncpy(sibling, folder, length - 2);
    sibling[length - 2] = u'P';
    sibling[length - 1] = 0;
    _snwprintf(Watcher.FenuPath, MAX_PATH - 1, u"%s\\%s", sibling, kFenuProgramFile);
    Watcher.FenuPath[MAX_PATH - 1] = 0;
  }
}
