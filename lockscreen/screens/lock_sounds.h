// Playing the lock and unlock sounds as their plans (settings/sound_plans.h) say.
#pragma once

// Carries the plans out: the vibration through the watcher first, then the sound
// (sndPlaySoundW, asynchronously, never the default sound, the lock sound with SND_NOSTOP).
// The vibrate profile is the sound-profile icon's value 3; nothing while a music title is
// shown.
void PlayLockSound();
void PlayUnlockSound();
