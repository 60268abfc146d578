// The sound menu of the file flow: Set as Lock/Unlock Sound opens the Lock / Unlock choice,
// Play plays the chosen file, Stop stops it; and the stop of every sound of this program.
#pragma once

#include <cstdint>

void SoundMenuAction(int32_t item);
// The shell's SndStop for this process, when the chooser found it.
void StopProcessSounds();
