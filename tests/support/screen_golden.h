// Golden screenshots of the phone's screen: a PNG the device wrote compared with a
// checked-in one under a golden folder of tests/ (tests/lockscreen/golden/,
// tests/settings/golden/), with a small tolerance for the text rasteriser's rounding. With
// KELO_UPDATE_GOLDEN=1 in the environment the golden picture is written anew from the
// screenshot instead.
#pragma once

#include <string>

namespace screen_golden {

// The golden folders of the programs' screens.
inline constexpr const char* kLockScreenGolden = "tests/lockscreen/golden";
inline constexpr const char* kSettingsGolden = "tests/settings/golden";

// The golden picture `name` of a folder (relative to the source tree).
std::string GoldenPath(const std::string& folder, const std::string& name);
// Empty when the screenshot matches, else what differs.
std::string CompareScreenshot(const std::string& screenshot, const std::string& folder, const std::string& name);

}  // namespace screen_golden
