// The start-up test over the required skin images.
#include "settings/skin/skin_check.h"

#include "library/required_skin_images.h"
#include "library/service_checks.h"
#include "platform/text/format.h"
#include "settings/window/settings_state.h"

// Builds each required image's path in the caller's own buffer and stops at the first one that is
// absent, so after success the buffer still holds the last path tested.
bool FindMissingSkinFile(WCHAR* path, UINT capacity) {
  if (!path || capacity == 0) return false;
  for (int i = 0; i < kSettingsRequiredSkinImageCount; ++i) {
    _snwprintf(path, capacity, u"%s\\gfx\\%s", SettingsState.ProgramFolder, kRequiredSkinImages[i]);
    if (!FileExistsLogged(path)) return false;
  }
  return true;
}
