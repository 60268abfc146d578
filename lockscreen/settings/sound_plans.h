// The plans of the lock and unlock sounds: which file plays, and when a vibration through
// the watcher replaces or goes with it. `LockSound` and `UnlockSound` are read again each time they
// would play, so a sound picked in the chooser counts at once.
//
// The decision is made here; the caller carries it out: it posts WM_Vibrate with
// `vibrateMs` to the watcher first when that is not 0, then plays `path` when `play` is set
// (asynchronously, without the default sound, and for the lock sound without cutting a
// sound that is still playing).
#pragma once

#include "platform/kernel/types.h"

// The vibration lengths the lock screen asks the watcher for.
inline constexpr DWORD kHapticVibrationMs = 35;
inline constexpr DWORD kSoundVibrationMs = 150;

struct SoundPlan {
  DWORD vibrateMs;      // 0: no vibration
  bool play;            // play `path`
  bool noStop;          // the lock sound does not cut a sound that is playing
  WCHAR path[MAX_PATH];
};

// Reads the sound value `valueName` into `path` (MAX_PATH units): true when it reads, is
// not empty and names a file that exists. A path of 260 characters or more counts as not
// read. `path` is always terminated.
bool ReadSoundFile(const WCHAR* valueName, WCHAR* path);

// The lock sound. Nothing at all while a music title is shown. With a sound: in the vibrate
// profile a vibration of kSoundVibrationMs instead of the sound; otherwise the sound, with
// a kHapticVibrationMs vibration first when `HapticFeedback` is on. Without a sound: the
// haptic vibration when `HapticFeedback` is on.
void PlanLockSound(bool musicTitleShown, bool vibrateProfile, SoundPlan* plan);
// The unlock sound. Nothing while a music title is shown. With a sound: outside the
// vibrate profile the sound; in the vibrate profile a kSoundVibrationMs vibration unless
// `HapticFeedback` is on (then nothing). Without a sound: nothing.
void PlanUnlockSound(bool musicTitleShown, bool vibrateProfile, SoundPlan* plan);
