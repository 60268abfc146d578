// The skin images that must exist in the `gfx` folder of the install folder before the
// lock screen or the settings program starts: one fixed list, tested in its order. The
// lock screen tests all of them, the settings program the first kSettingsRequiredSkinImageCount.
#pragma once

#include "platform/kernel/types.h"

inline constexpr int kRequiredSkinImageCount = 44;
inline constexpr int kSettingsRequiredSkinImageCount = 43;
extern const WCHAR* const kRequiredSkinImages[kRequiredSkinImageCount];

// The message start-up shows for the first missing image, filled with its full path and
// the name "Kelo".
inline constexpr const char16_t* kSkinMissingFormat = u"File (%s) is missed, please reinstall %s.";
