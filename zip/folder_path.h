// Creating the folders of a path, outermost first, under an optional base folder.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// Creates `base` when it is given and missing, then every folder of the first
// `length` units of `path` under it (folders that exist are left alone). True when
// the whole path is a folder at the end.
bool CreateFolderPath(const WCHAR* base, const WCHAR* path, size_t length);
