// Device paths and where they lie on the host.
//
// A device path is rooted at "\" and mapped onto a host folder: the device's file tree (a
// program's link root, or the device process's own fs folder).
// "\" and "/" both separate, a path without a leading separator starts at the root too,
// "." is skipped and ".." goes up but never above the root; a path that ends in a separator
// names a folder ("photo.jpeg\" is not the file photo.jpeg). Lookup is case-insensitive and
// case-preserving: an existing entry is found whatever the case of the path (when host names
// differ only by case, the first in unit order wins), a new entry keeps the spelling it is
// created with. A path of 260 units or more fails with ERROR_FILENAME_EXCED_RANGE; nothing
// is cut. Host symbolic links are neither followed nor seen, and the attribute tables
// (".kelo-attrs") are never found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct ResolvedPath {
  std::string host;         // host path of the entry (its host spelling, or the new name when missing)
  std::string hostFolder;   // host path of the folder that holds it (the root's own host path for the root)
  std::string hostName;     // the entry's host name; empty for the root
  std::u16string name;      // the entry's device name (host spelling when it exists); empty for the root
  std::vector<std::u16string> components;  // the path's names after "." and "..", as given
  bool exists = false;      // a regular file or a folder is there
  bool isDirectory = false;
  bool isRoot = false;      // the path names the root itself
  bool namesFolder = false; // the path ends in a separator: only a folder can be what it names
  bool reserved = false;    // the final name is an attribute table's: never exists, cannot be created
  uint64_t listedAt = 0;    // when the folder that holds it was listed (see NoteMadeFile)
  // Whether that folder held an attribute table when it was listed (true when not known):
  // the table's record of the entry need not be looked for when it held none.
  bool folderTable = true;
};

// Takes the host folder `hostFolder` under `root` as one that device paths under `root` may
// start at: a path whose first names spell its names exactly (unit for unit) is resolved
// from it on, not name by name from the root. For a tool whose device paths are host paths
// and which names its folders by their host spelling: looking them up from the root would
// list every folder on the way (some hold thousands of entries) only to find them again.
// Taken only when each folder from the root down to it is a host folder (no symbolic link)
// with a name the device may list; returns whether it was. Thread-safe.
bool AnchorHostFolder(const std::string& root, const std::string& hostFolder);

// Resolves `devicePath` under the host folder `root`. Returns 0 (the final entry may be missing:
// see `exists`) or ERROR_FILENAME_EXCED_RANGE (260 units or more), ERROR_PATH_NOT_FOUND (empty
// path, no root, a folder on the way missing or a file, or a file named with a trailing
// separator), ERROR_INVALID_NAME (a name with a character no device name may hold; wildcards
// included). Thread-safe.
uint32_t ResolveDevicePathIn(const std::string& root, std::u16string_view devicePath, ResolvedPath* out);
// The device path in one canonical spelling: case folded, "\" separated, "." and ".." applied,
// rooted ("\" for the root). Two paths naming one entry compare equal. Empty when invalid.
std::u16string CanonicalDevicePath(std::u16string_view devicePath);

// Splits a device path into its names: separators "\" and "/", empty names and "." dropped,
// ".." taking the name before it away (nothing at the root). Only the length is checked here
// (ERROR_FILENAME_EXCED_RANGE, or ERROR_PATH_NOT_FOUND for an empty path); the names are as given.
uint32_t SplitDevicePath(std::u16string_view devicePath, std::vector<std::u16string>* components);

// Length limit of a device path in UTF-16 units (260 and more fail).
inline constexpr size_t kMaxDevicePath = 260;  // MAX_PATH

}  // namespace base
