// Reading the top bar's status icons.
#include "lockscreen/topbar/status_icons.h"

#include "library/sound_profile.h"
#include "lockscreen/window/kept_values.h"

// Fills the kept icon slots from the phone's state, either the sound profile alone or the whole
// set.
void ReadSoundProfile() { Kept.StatusIcons[kIconSoundProfile] = ReadSoundProfileIcon(); }

void UpdateStatusIcons() { ReadStatusIcons(Kept.StatusIcons, &Kept.DataConnectionLevel); }
