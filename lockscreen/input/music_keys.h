// The music keys on the lock screen with the music bar open.
#pragma once

#include "platform/kernel/types.h"

// A volume key down changes the player's volume (its key-up then ends the change).
void MusicVolumeByKey(UINT key);
// An arrow or action key up skips or pauses.
void MusicKey(UINT key);
