// Temporary folders under the host's temporary directory.
#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <filesystem>

namespace testing_support {

std::string MakeTempFolder(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("kelo-" + tag + "-XXXXXX")).string();
  // The X's are replaced inside tmpl itself and the result points into it, so the name is copied
  // out before tmpl goes.
  char* made = ::mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

void RemoveFolder(const std::string& path) {
  std::error_code ec;
  if (!path.empty()) std::filesystem::remove_all(path, ec);
}

}  // namespace testing_support
