// ComputeExePaths.
#include "watcher/exe_paths.h"

#include "library/log_file.h"
#include "library/service_checks.h"
#include "messages/program_names.h"
#include "platform/shell/special_folders.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "watcher/watcher_state.h"

namespace {

// The shortest folder whose sibling is formed by cutting two characters and adding one.
constexpr size_t kSiblingMinimum = 3;

}  // namespace

void ComputeExePaths() {
  WCHAR folder[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, folder, MAX_PATH);
  folder[MAX_PATH - 1] = 0;
  WCHAR* slash = wcsrchr(folder, u'\\');
  if (slash) *slash = 0;
  else folder[0] = 0;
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
