// The phone's own sounds in \Windows: short wave files (8 kHz, 8-bit mono PCM) that the
// sound items of a new phone can choose and the sound calls can play.
#pragma once

#include <string>
#include <vector>

namespace device {

// The file names of the sounds, in name order.
const std::vector<std::string>& SystemSoundNames();
// Writes each sound that is missing into the host folder `windowsFolder`; false with
// *error set when one cannot be written.
bool WriteSystemSounds(const std::string& windowsFolder, std::string* error);

}  // namespace device
