// The platform's file calls over an explicit file tree root that need this process's open
// files (a file held open cannot be deleted or moved): the phone's calls (files.h) are these
// over link::FileTreeRoot(). Each returns 0 or a Win32 error and leaves the last error alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace platform {

DWORD CopyFileIn(const std::string& root, std::u16string_view from, std::u16string_view to, bool failIfExists);
DWORD MoveFileIn(const std::string& root, std::u16string_view from, std::u16string_view to);
DWORD DeleteFileIn(const std::string& root, std::u16string_view path);
DWORD RemoveDirectoryIn(const std::string& root, std::u16string_view path);

}  // namespace platform
