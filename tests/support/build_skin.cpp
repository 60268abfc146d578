// Copying the build's skin.
#include "tests/support/build_skin.h"

#include <filesystem>
#include <system_error>

namespace testing_support {

// Copies the normal set first and the high-resolution set second, so that overwrite_existing lets
// the second win where names match. The first copy that fails ends the work, and its message is
// returned.
std::string InstallBuildSkin(const std::string& gfxFolder, bool hires) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(gfxFolder, ec);
  for (const char* set : {"content", "content-hires"}) {
    if (!hires && std::string(set) == "content-hires") continue;
    fs::copy(fs::path(KELO_BUILD_DIR) / set / "gfx", gfxFolder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return std::string("no skin in the build: ") + ec.message();
  }
  return "";
}

}  // namespace testing_support
