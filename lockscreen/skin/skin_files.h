// The skin images that must exist in the `gfx` folder before the lock screen starts:
// a fixed list, tested in its order. The settings program tests the first 43 of the same
// names before it loads its own skin.
#pragma once

#include "platform/kernel/types.h"

inline constexpr int kRequiredSkinImageCount = 44;
extern const WCHAR* const kRequiredSkinImages[kRequiredSkinImageCount];

// The message start-up shows for the first missing image, filled with its full path and
// the program's name.
inline constexpr const char16_t* kSkinMissingFormat = u"File (%s) is missed, please reinstall %s.";

// True when all 44 images exist as "<install folder>\gfx\<name>". On the first missing
// one: false, and `path` (capacity units, at least 1) holds that image's full path, cut
// to the capacity. Nothing is tested for a null path or a capacity of 0 (false).
bool CheckSkinFiles(WCHAR* path, UINT capacity);
