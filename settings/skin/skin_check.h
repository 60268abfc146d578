// The settings program's start-up test over the required skin images.
#pragma once

#include "platform/kernel/types.h"

// True when the first 43 required images exist as "<program folder>\gfx\<name>" (each tested
// through FileExistsLogged). On the first missing one: false, with its full path in `path`
// (capacity units, cut to it). False for a null path or a capacity of 0.
bool FindMissingSkinFile(WCHAR* path, UINT capacity);
