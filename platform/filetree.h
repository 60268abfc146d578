// The file calls over an explicit file tree root. Programs use the phone's calls (files.h),
// which work on link::FileTreeRoot(); the device process (its control commands work on its own
// fs folder) and host tools use these. Each returns 0 or a Win32 error and leaves the last
// error alone; the meanings are those of the matching call in files.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fileinfo.h"
#include "platform/types.h"

namespace platform {

DWORD GetAttributesIn(const std::string& root, std::u16string_view path, DWORD* attributes);
DWORD SetAttributesIn(const std::string& root, std::u16string_view path, DWORD attributes);
DWORD CopyFileIn(const std::string& root, std::u16string_view from, std::u16string_view to, bool failIfExists);
DWORD MoveFileIn(const std::string& root, std::u16string_view from, std::u16string_view to);
DWORD DeleteFileIn(const std::string& root, std::u16string_view path);
DWORD CreateDirectoryIn(const std::string& root, std::u16string_view path);
DWORD RemoveDirectoryIn(const std::string& root, std::u16string_view path);

// Creates every missing folder of `path`, the last one included; folders already there are fine.
DWORD CreateFolderTreeIn(const std::string& root, std::u16string_view path);
// Removes a file or a folder with everything in it, read-only entries included (the device
// operator's removal; programs have DeleteFileW and RemoveDirectoryW). The root cannot go.
DWORD RemoveTreeIn(const std::string& root, std::u16string_view path);

// One entry a search found.
struct FoundEntry {
  std::u16string name;     // device name
  std::string hostFolder;  // where it lies on the host
  std::string hostName;
};
// The entries FindFirstFileW would give for `pattern`, in their order.
DWORD FindEntriesIn(const std::string& root, std::u16string_view pattern, std::vector<FoundEntry>* out);
// Whether `name` matches the search pattern `pattern` (case-insensitive, "*" and "?").
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);

}  // namespace platform
