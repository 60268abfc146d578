// Reading the sound values and deciding what the lock and unlock sounds do.
#include "lockscreen/settings/sound_plans.h"

#include <cstring>

#include "library/config_values.h"
#include "library/file_helpers.h"
#include "lockscreen/settings/lock_settings.h"
#include "platform/registry/registry.h"

namespace {

// Turns the sound settings, the music state and the vibrate profile into a SoundPlan without
// playing anything. Both planners clear the plan first, so an early return leaves one that does
// nothing, and then let ReadSoundFile write straight into its path.
void Clear(SoundPlan* plan) { std::memset(plan, 0, sizeof *plan); }

}  // namespace

bool ReadSoundFile(const WCHAR* valueName, WCHAR* path) {
  if (!path) return false;
  path[0] = 0;
  HKEY key = OpenConfigurationKey();
  bool read = ReadConfigText(key, valueName, path, MAX_PATH - 1, TextOverflow::Refuse);
  if (key) RegCloseKey(key);
  if (!read) path[0] = 0;
  return read && path[0] && FileExists(path);
}

void PlanLockSound(bool musicTitleShown, bool vibrateProfile, SoundPlan* plan) {
  Clear(plan);
  if (musicTitleShown) return;
  const bool haptic = LockSettings.HapticFeedback != 0;
  if (ReadSoundFile(u"LockSound", plan->path)) {
    if (vibrateProfile) {
      plan->vibrateMs = kSoundVibrationMs;
    } else {
      if (haptic) plan->vibrateMs = kHapticVibrationMs;
      plan->play = true;
      plan->noStop = true;
    }
  } else if (haptic) {
    plan->vibrateMs = kHapticVibrationMs;
  }
  // In the vibrate profile a valid path has already been read, so it is emptied here: a path
  // remains only when play is set.
  if (!plan->play) plan->path[0] = 0;
}

void PlanUnlockSound(bool musicTitleShown, bool vibrateProfile, SoundPlan* plan) {
  Clear(plan);
  if (musicTitleShown) return;
  if (ReadSoundFile(u"UnlockSound", plan->path)) {
    // With the vibrate profile and HapticFeedback both on, neither branch applies and the plan
    // stays empty.
    if (!vibrateProfile)
      plan->play = true;
    else if (!LockSettings.HapticFeedback)
      plan->vibrateMs = kSoundVibrationMs;
  }
  if (!plan->play) plan->path[0] = 0;
}
