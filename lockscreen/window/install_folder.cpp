// The install-folder test: the program must run from the device's program folder or a
// folder inside it, not from a storage card.
#include "lockscreen/window/install_folder.h"

#include "library/path_helpers.h"
#include "lockscreen/window/lock_state.h"
#include "platform/shell/special_folders.h"
#include "platform/text/wide_strings.h"

bool CheckInstallFolder() {
  if (!GetInstallFolder(LockState.InstallFolder, MAX_PATH)) return false;
  WCHAR programFiles[MAX_PATH] = {};
  if (!SHGetSpecialFolderPath(nullptr, programFiles, CSIDL_PROGRAM_FILES, FALSE)) return false;
  size_t n = wcslen(programFiles);
  if (n == 0 || _wcsnicmp(LockState.InstallFolder, programFiles, n) != 0) return false;
  // The prefix must end at a folder boundary: "\Program Files2" is not inside "\Program Files".
  WCHAR next = LockState.InstallFolder[n];
  return next == 0 || next == u'\\' || next == u'/';
}
