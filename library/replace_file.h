// A file written in full under a temporary name put in the place of the one it replaces, so
// that a write that fails half-way never leaves the old file cut short or half new.
#pragma once

#include "platform/kernel/types.h"

// Puts `newFile` in `target`'s place (both in one folder). The old target is moved aside,
// the new file moved in and the old one removed; when a step fails (a read-only or busy
// target, a folder in the way) the target stays as it was. `newFile` is gone afterwards
// either way. True when the new file took the place; false with the failing step's error
// (ERROR_ACCESS_DENIED for a read-only target, ERROR_DIRECTORY for a folder in the way).
bool ReplaceFileWith(const WCHAR* newFile, const WCHAR* target);
