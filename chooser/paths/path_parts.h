// The chooser's path operations. Paths live in buffers of MAX_PATH units; a path that does
// not fit is refused, never cut, because a cut path can name another file.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// The folder of `path` into `out` (`size` units): the separator is the path's first
// character; searched from the last character down to the third, cut there; without one the
// first character alone ("\" for the root). A path ending in the separator only loses it.
void GetParentFolder(const WCHAR* path, WCHAR* out, size_t size);
// Every character of `source` after the first (a folder row's "\name" without the backslash).
void CopyWithoutFirstChar(const WCHAR* source, WCHAR* destination);
// folder + "\" + name, or "\" + name under the root (a folder of one character), into `out`
// of MAX_PATH units; false, `out` empty, when it does not fit.
bool JoinPath(WCHAR* out, const WCHAR* folder, const WCHAR* name);
// The search pattern of a folder: "\" + mask under the root, else folder + "\" + mask;
// false when it does not fit.
bool FolderPattern(WCHAR* out, const WCHAR* folder, const WCHAR* mask);
// Copies `source` into `out` of MAX_PATH units; false, `out` empty, when it does not fit.
bool CopyPath(WCHAR* out, const WCHAR* source);
