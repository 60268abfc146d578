// Temporary folders on the host for tests, fuzzers and benchmarks: made fresh, removed whole.
#pragma once

#include <string>

namespace testing_support {

// A fresh temporary folder "kelo-TAG-XXXXXX"; empty when none can be made. The caller removes it.
std::string MakeTempFolder(const std::string& tag);
// Removes a folder with everything in it (nothing for an empty path).
void RemoveFolder(const std::string& path);

}  // namespace testing_support
