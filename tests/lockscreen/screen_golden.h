// Golden screenshots of the phone's screen: a PNG the device wrote compared with a
// checked-in one under tests/lockscreen/golden/, with a small tolerance for the text
// rasteriser's rounding. With KELO_UPDATE_GOLDEN=1 in the environment the golden picture
// is written anew from the screenshot instead.
#pragma once

#include <string>

namespace screen_golden {

std::string GoldenPath(const std::string& name);
// Empty when the screenshot matches, else what differs.
std::string CompareScreenshot(const std::string& screenshot, const std::string& name);

}  // namespace screen_golden
