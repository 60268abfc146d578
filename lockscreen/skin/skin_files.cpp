// The start-up test over the required skin images.
#include "lockscreen/skin/skin_files.h"

#include "library/file_helpers.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"

bool CheckSkinFiles(WCHAR* path, UINT capacity) {
  if (!path || capacity == 0) return false;
  for (const WCHAR* name : kRequiredSkinImages) {
    // Bounded formatting: a path longer than the buffer is cut, and then tested cut.
    _snwprintf(path, capacity, u"%s\\gfx\\%s", LockState.InstallFolder, name);
    if (!FileExists(path)) return false;
  }
  return true;
}
