// Golden pictures of surfaces: a surface's 16-bit pixels compared exactly with a
// checked-in PNG (each pixel widened to 8 bits a channel by replicating its top
// bits, which keeps every 16-bit value apart). With KELO_UPDATE_GOLDEN=1 in the
// environment the PNG is written anew from the surface instead.
#pragma once

#include <string>

struct Surface;

namespace golden {

// The file under tests/library/golden/ in the source tree.
std::string GoldenPath(const std::string& name);
// Empty when the surface matches the golden picture, else what differs. `rgb555` names the
// surface's format.
std::string CompareWithGolden(const Surface& surface, bool rgb555, const std::string& name);

}  // namespace golden
