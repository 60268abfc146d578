// The device's file tree over an explicit host root: attributes, folders, removal and
// searches, shared by the platform's file calls and the device's file commands.
#include "base/files/file_tree.h"

#include <errno.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "base/error_codes.h"
#include "base/files/attribute_table.h"
#include "base/files/device_paths.h"
#include "base/files/directory_listing.h"
#include "base/files/entry_info.h"
#include "base/files/file_attributes.h"
#include "base/utf.h"

namespace base {
namespace {

constexpr uint32_t kKeptBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;

int RemoveOne(const char* path, const struct stat*, int type, struct FTW*) {
  int rc = (type == FTW_DP) ? rmdir(path) : unlink(path);
  return rc == 0 ? 0 : errno;
}

bool HasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

}  // namespace

bool Glob(std::u16string_view name, std::u16string_view pattern) {
  size_t n = 0, p = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || FoldLower(pattern[p]) == FoldLower(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

uint32_t ResolveExistingIn(const std::string& root, std::u16string_view path, ResolvedPath* r) {
  if (uint32_t err = ResolveDevicePathIn(root, path, r)) return err;
  if (!r->exists || r->reserved) return ERROR_FILE_NOT_FOUND;
  return 0;
}

EntryPlace PlaceOf(const ResolvedPath& r) {
  if (r.hostName.empty()) return EntryPlace{nullptr, AT_FDCWD, r.host.c_str()};
  std::shared_ptr<const FolderDescriptor> folder = ListedFolderDescriptor(r.hostFolder);
  if (!folder) return EntryPlace{nullptr, AT_FDCWD, r.host.c_str()};
  const int at = folder->fd();
  return EntryPlace{std::move(folder), at, r.hostName.c_str()};
}

std::mutex& CreationMutex() {
  static std::mutex m;
  return m;
}

// Drops the record of an entry that is gone (when it has one).
void DropAttrRecord(const ResolvedPath& r) {
  AttrRecord record;
  if (FindAttrRecord(r.hostFolder, r.hostName, &record, r.folderTable))
    UpdateAttrRecord(r.hostFolder, r.hostName, [](std::optional<AttrRecord>& rec) { rec.reset(); });
}

uint32_t GetAttributesIn(const std::string& root, std::u16string_view path, uint32_t* attributes) {
  ResolvedPath r;
  if (uint32_t err = ResolveExistingIn(root, path, &r)) return err;
  if (r.isRoot) {
    *attributes = FILE_ATTRIBUTE_DIRECTORY;
    return 0;
  }
  EntryInfo info;
  if (uint32_t err = ReadEntryInfo(r.hostFolder, r.hostName, &info)) return err;
  *attributes = info.attributes;
  return 0;
}

uint32_t SetAttributesIn(const std::string& root, std::u16string_view path, uint32_t attributes) {
  ResolvedPath r;
  if (uint32_t err = ResolveExistingIn(root, path, &r)) return err;
  if (r.isRoot) return ERROR_ACCESS_DENIED;
  struct stat st;
  if (lstat(r.host.c_str(), &st) != 0) return ErrorFromErrno(errno);
  bool isDir = S_ISDIR(st.st_mode);
  // Read-only lives in the host's permissions. A host folder without write permission cannot
  // take new entries, which a read-only folder of the device can: folders keep their permissions.
  if (!isDir) {
    bool wantReadOnly = attributes & FILE_ATTRIBUTE_READONLY;
    bool isReadOnly = !(st.st_mode & S_IWUSR);
    if (wantReadOnly != isReadOnly) {
      mode_t mode = wantReadOnly ? (st.st_mode & ~mode_t(0222)) : (st.st_mode | S_IWUSR);
      if (chmod(r.host.c_str(), mode & 07777) != 0) return ErrorFromErrno(errno);
    }
  }
  uint32_t bits = attributes == FILE_ATTRIBUTE_NORMAL ? 0 : (attributes & kKeptBits);
  uint32_t defaults = isDir ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  return UpdateAttrRecord(r.hostFolder, r.hostName, [&](std::optional<AttrRecord>& rec) {
    if (!rec) {
      if (bits != defaults) rec = AttrRecord{bits, false, 0};
      return;
    }
    rec->bits = bits;
    if (!rec->hasCreation && bits == defaults) rec.reset();
  });
}

uint32_t CreateDirectoryIn(const std::string& root, std::u16string_view path) {
  std::lock_guard<std::mutex> g(CreationMutex());
  ResolvedPath r;
  if (uint32_t err = ResolveDevicePathIn(root, path, &r)) return err;
  if (r.exists) return ERROR_ALREADY_EXISTS;
  if (r.reserved) return ERROR_ACCESS_DENIED;
  if (mkdir(r.host.c_str(), 0777) != 0) return errno == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(errno);
  DropAttrRecord(r);  // one left by an entry removed behind our back
  return 0;
}

uint32_t CreateFolderTreeIn(const std::string& root, std::u16string_view path) {
  std::vector<std::u16string> components;
  if (uint32_t err = SplitDevicePath(path, &components)) return err;
  std::u16string sub;
  for (const auto& c : components) {
    sub += u'\\';
    sub += c;
    uint32_t err = CreateDirectoryIn(root, sub);
    if (err == ERROR_ALREADY_EXISTS) {
      uint32_t attributes = 0;
      if (GetAttributesIn(root, sub, &attributes) == 0 && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_ALREADY_EXISTS;  // a file is where a folder should be
      continue;
    }
    if (err) return err;
  }
  return 0;
}

uint32_t RemoveTreeIn(const std::string& root, std::u16string_view path) {
  ResolvedPath r;
  if (uint32_t err = ResolveExistingIn(root, path, &r)) return err;
  if (r.isRoot) return ERROR_ACCESS_DENIED;
  if (!r.isDirectory) {
    if (unlink(r.host.c_str()) != 0) return ErrorFromErrno(errno);
  } else {
    // Depth first, never through a link: a host link inside is removed itself, not what it points to.
    int rc = nftw(r.host.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    if (rc != 0) return rc > 0 ? ErrorFromErrno(rc) : ErrorFromErrno(errno);
  }
  DropAttrRecord(r);
  return 0;
}

bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  if (Glob(name, pattern)) return true;
  // As on the phone: a trailing ".*" also takes names without an extension ("*.*" is every name),
  // and a trailing "." takes the names without a dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*")
    return Glob(name, pattern.substr(0, pattern.size() - 2));
  if (!pattern.empty() && pattern.back() == u'.' && name.find(u'.') == std::u16string_view::npos)
    return Glob(name, pattern.substr(0, pattern.size() - 1));
  return false;
}

uint32_t FindEntriesIn(const std::string& root, std::u16string_view pattern, std::vector<FoundEntry>* out) {
  out->clear();
  std::vector<std::u16string> components;
  if (uint32_t err = SplitDevicePath(pattern, &components)) return err;
  if (components.empty() || pattern.back() == u'\\' || pattern.back() == u'/') return ERROR_FILE_NOT_FOUND;
  std::u16string leaf = components.back();
  components.pop_back();
  std::u16string folder;
  for (const auto& c : components) {
    if (!IsValidDeviceName(c)) return ERROR_INVALID_NAME;
    folder += u'\\';
    folder += c;
  }
  if (folder.empty()) folder = u"\\";

  if (!HasWildcard(leaf)) {
    ResolvedPath r;
    if (uint32_t err = ResolveDevicePathIn(root, pattern, &r)) return err;
    if (!r.exists || r.reserved) return ERROR_FILE_NOT_FOUND;
    out->push_back(FoundEntry{r.name, r.hostFolder, r.hostName});
    return 0;
  }
  // Only the wildcards themselves may be what a name could not hold.
  std::u16string plain = leaf;
  std::replace_if(plain.begin(), plain.end(), [](char16_t c) { return c == u'*' || c == u'?'; }, u'x');
  if (!IsValidDeviceName(plain)) return ERROR_INVALID_NAME;
  ResolvedPath r;
  if (uint32_t err = ResolveDevicePathIn(root, folder, &r)) return err;
  if (!r.exists || !r.isDirectory) return ERROR_PATH_NOT_FOUND;
  uint32_t err = 0;
  // The resolve has just taken in the folders' changes: listed as the folders on its way are.
  auto listing = ListHostFolderOfLookup(r.host, &err);
  if (!listing) return err ? err : ERROR_PATH_NOT_FOUND;
  for (const DirEntry& e : listing->entries)
    if (MatchesPattern(e.name, leaf)) out->push_back(FoundEntry{e.name, r.host, e.hostName});
  return out->empty() ? ERROR_FILE_NOT_FOUND : 0;
}

}  // namespace base
