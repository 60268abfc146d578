// Listings of host folders as the device sees them, shared by path resolution and the
// file searches. A listing holds the regular files and folders of a host folder in
// case-insensitive name order; host symbolic links, the attribute tables and names the
// device cannot spell are left out. Listings are cached and invalidated through inotify,
// so a change made by any process is seen by the next lookup.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct DirEntry {
  std::u16string name;   // the name as the device sees it
  std::string hostName;  // the same name on the host (UTF-8)
  bool isDirectory = false;
};

// Case-insensitive name order; names that differ only by case follow in unit order. A name
// alone finds the first of the entries equal to it but for case.
struct ListingOrder {
  using is_transparent = void;
  bool operator()(const DirEntry& a, const DirEntry& b) const;
  bool operator()(const DirEntry& a, std::u16string_view name) const;
  bool operator()(std::u16string_view name, const DirEntry& a) const;
};

struct DirListing {
  // An ordered set, so that an entry made or removed changes a large listing in little time.
  std::set<DirEntry, ListingOrder> entries;
};

// The listing of a host folder; null with *error set (ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED)
// when it cannot be read. `listedAt`, when given, receives when it was listed, for
// NoteMadeFile.
std::shared_ptr<const DirListing> ListHostFolder(const std::string& hostFolder, uint32_t* error,
                                                 uint64_t* listedAt = nullptr);
// The same for a further folder of one lookup (the next name of a path): the changes were
// taken in when the lookup listed its first folder, which spares a look at the queue for
// each name of the path.
std::shared_ptr<const DirListing> ListHostFolderOfLookup(const std::string& hostFolder, uint32_t* error,
                                                         uint64_t* listedAt = nullptr);

// One name looked up in the listing of `hostFolder`, as ListHostFolder (`takeChanges`) or
// ListHostFolderOfLookup give it, with the entry copied into *found (its strings keep their
// room from one lookup to the next): false with *error set when the folder cannot be listed.
struct ListedEntry {
  bool exists = false;  // the listing holds the name; the rest is left as it was otherwise
  bool isDirectory = false;
  std::string hostName;
  std::u16string name;
};
bool LookUpInHostFolder(const std::string& hostFolder, std::u16string_view name, bool takeChanges, uint32_t* error,
                        uint64_t* listedAt, ListedEntry* found);

// Notes that this process has just made `hostName` in `hostFolder` as a regular file
// (O_CREAT | O_EXCL), after a lookup that listed the folder at `listedAt`: the change the
// make queued is then taken in without looking at the entry again. The note is kept only
// while it provably belongs to that change, and the next change of the name uses it up.
void NoteMadeFile(const std::string& hostFolder, const std::string& hostName, uint64_t listedAt);

// The first entry (in listing order) whose name equals `name` but for case; null when none.
const DirEntry* FindEntryNoCase(const DirListing& listing, std::u16string_view name);

// The name of the per-folder attribute table, and of its temporary files (the table's
// name followed by anything). Such names are never listed, matched or opened by programs.
inline constexpr std::string_view kAttributeTableName = ".kelo-attrs";
bool IsAttributeTableName(std::u16string_view name);
bool IsAttributeTableHostName(std::string_view hostName);

// True when a device file name may hold `name`: not empty, not "." or "..", no unit below 0x20,
// none of \ / : * ? " < > |, and no lone surrogate.
bool IsValidDeviceName(std::u16string_view name);

// Joins a host folder and a name without doubling the separator after "/".
std::string JoinHostPath(const std::string& hostFolder, const std::string& hostName);

// Drops every cached listing (tests that must see the first read again; never needed for correctness).
void DropCachedListings();

}  // namespace base
