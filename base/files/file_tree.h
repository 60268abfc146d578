// The device's file tree over an explicit host root (the program's link root, the device's
// own fs folder, or "/" for host tools): attributes, folders, removal and searches. Each
// returns 0 or a Win32 error; the meanings are those of the matching file call of the
// platform (GetFileAttributesW, SetFileAttributesW, CreateDirectoryW, FindFirstFileW).
#pragma once

#include <fcntl.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/device_paths.h"
#include "base/files/directory_listing.h"

namespace base {

uint32_t GetAttributesIn(const std::string& root, std::u16string_view path, uint32_t* attributes);
uint32_t SetAttributesIn(const std::string& root, std::u16string_view path, uint32_t attributes);
uint32_t CreateDirectoryIn(const std::string& root, std::u16string_view path);

// Creates every missing folder of `path`, the last one included; folders already there are fine.
uint32_t CreateFolderTreeIn(const std::string& root, std::u16string_view path);
// Removes a file or a folder with everything in it, read-only entries included (the device
// operator's removal; programs have DeleteFileW and RemoveDirectoryW). The root cannot go.
uint32_t RemoveTreeIn(const std::string& root, std::u16string_view path);

// One entry a search found.
struct FoundEntry {
  std::u16string name;     // device name
  std::string hostFolder;  // where it lies on the host
  std::string hostName;
};
// The entries FindFirstFileW would give for `pattern`, in their order.
uint32_t FindEntriesIn(const std::string& root, std::u16string_view pattern, std::vector<FoundEntry>* out);
// Whether `name` matches the search pattern `pattern` (case-insensitive, "*" and "?").
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern);
// The plain glob under it, for any name: "*" any run of units, "?" exactly one, other units
// equal but for case; the whole name must match.
bool Glob(std::u16string_view name, std::u16string_view pattern);

// Where a host call on a resolved entry goes: its name in the folder's kept descriptor
// (held here for the call), or its whole host path when the folder has none. Made right
// after the lookup; `r` must outlive it.
struct EntryPlace {
  std::shared_ptr<const FolderDescriptor> folder;
  int at = AT_FDCWD;
  const char* name = nullptr;
};
EntryPlace PlaceOf(const ResolvedPath& r);

// Resolves a path that must name an existing entry (ERROR_FILE_NOT_FOUND otherwise).
uint32_t ResolveExistingIn(const std::string& root, std::u16string_view path, ResolvedPath* r);

// Drops the attribute-table record of an entry that is gone (when it has one), by the
// lookup that found it.
void DropAttrRecord(const ResolvedPath& r);

// Held while a file or folder is created, so that two threads creating "Log.txt" and "log.txt"
// together end with one entry: the case-insensitive tree has room for only one.
std::mutex& CreationMutex();

}  // namespace base
