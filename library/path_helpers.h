// The programs' paths: the install folder (where the running program file lies) and the
// name after a path's last separator.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// The folder of the running program file (GetModuleFileName) without its trailing
// backslash, into `folder` of `units` units (MAX_PATH for every program): "\Program
// Files\Kelo" for "\Program Files\Kelo\kelo.exe". A program file name without a backslash,
// or one that does not fit, gives the empty text. False then.
bool GetInstallFolder(WCHAR* folder, size_t units);

// Copies the text after the source's last separator into `target`, which holds at least as
// many units as the source. The separator is the character whose code is the low byte of
// the source's first character (for the programs' paths, which begin with "\", the
// backslash). It is searched from the source's end down to index 1; without a match there
// everything after the first character is copied. An empty (or null) source gives an empty
// target.
void CopyAfterLastSeparator(const WCHAR* source, WCHAR* target);
