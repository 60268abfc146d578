// The default skin of this build laid into a phone's install folder as the installation lays
// it out: the normal pictures, and on 192 dpi phones the high-resolution ones over them.
#pragma once

#include <string>

namespace testing_support {

// Copies the build's gfx into `gfxFolder` (a host path); empty, or what went wrong.
std::string InstallBuildSkin(const std::string& gfxFolder, bool hires);

}  // namespace testing_support
