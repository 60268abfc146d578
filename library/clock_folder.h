// The clock folder values `ClockPath` and `Clock2Path`: the name of a folder of clock
// digit pictures inside `gfx`, with a trailing backslash. The value becomes part of paths
// that are read, packed and deleted, so only one plain folder name is accepted.
#pragma once

#include "platform/kernel/types.h"

// The most characters a clock folder value holds (the name and its backslash).
inline constexpr UINT kClockFolderMaxChars = 49;

// True for one folder name followed by "\": the name is not empty, has no '\', '/' or ':'
// and is not "." or "..". An empty value is valid only when `emptyAllowed` (the second
// clock, where empty means none). A null value is never valid.
bool IsValidClockFolder(const WCHAR* value, bool emptyAllowed);
