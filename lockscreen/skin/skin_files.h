// The lock screen's start-up test over the required skin images (library/required_skin_images.h).
#pragma once

#include "library/required_skin_images.h"
#include "platform/kernel/types.h"

// True when all 44 images exist as "<install folder>\gfx\<name>". On the first missing
// one: false, and `path` (capacity units, at least 1) holds that image's full path, cut
// to the capacity. Nothing is tested for a null path or a capacity of 0 (false).
bool CheckSkinFiles(WCHAR* path, UINT capacity);
