// The top bar's status icons (`StatusIcons` of window/kept_values.h) and the data
// technology, read from the phone's state values at start-up by the rules of
// library/phone_status.h; afterwards the watcher's messages change them.
#pragma once

#include "library/phone_status.h"

// Slot 0: the sound profile (silent, sound on or vibrate).
void ReadSoundProfile();
// Every slot and the data-technology index, from HKLM "System\State\...".
void UpdateStatusIcons();
