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
// The share of pixels that may differ by default (anti-aliased glyph edges).
inline constexpr double kGlyphEdgeShare = 0.002;
// Empty when the screenshot matches, else what differs: at most `differingShare` of the
// pixels may differ (0: every pixel within the channel tolerance, for screens whose small
// texts are what is tested).
std::string CompareScreenshot(const std::string& screenshot, const std::string& folder, const std::string& name,
                              double differingShare = kGlyphEdgeShare);

}  // namespace screen_golden
