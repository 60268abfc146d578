// File searches: FindFirstFileW, FindNextFileW, FindClose and their pattern matching.
#include <algorithm>
#include <mutex>

#include "platform/attrtable.h"
#include "platform/dirlist.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/filetree.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/utf.h"

namespace platform {
namespace {

// Runs file searches over a snapshot. FindFirstFileW has FindEntriesIn collect the matching names,
// wraps them in a FindObject and registers that as a handle. FindNextFileW draws further entries
// from the same object, and FindClose releases it. Names are fixed when the search starts, but
// attributes, times and sizes are read as each entry is handed out, so entries that have vanished
// meanwhile are skipped.
bool HasWildcard(std::u16string_view s) { return s.find_first_of(u"*?") != std::u16string_view::npos; }

// "*" any run of units, "?" exactly one, other units equal but for case.
bool Glob(std::u16string_view name, std::u16string_view pattern) {
  // Remembers the latest "*" and where its run ends, and on a mismatch lets that run swallow one
  // more unit. For "abcbd" against "a*bd", the first "b" matches but "c" is not "d", so the star
  // grows to "bc" and "bd" then fits. Earlier stars need no retry.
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
  // The name is used up here, so the pattern must be too, apart from trailing stars, which match
  // nothing.
  return p == pattern.size();
}

// An open search: the entries found at its start, handed out one at a time.
class FindObject : public KernelObject {
 public:
  FindObject(std::vector<FoundEntry> entries, AttrTable table) : entries_(std::move(entries)), table_(std::move(table)) {}

  // The next entry still there; false at the end.
  bool Next(WIN32_FIND_DATAW* data) {
    std::lock_guard<std::mutex> g(m_);
    while (next_ < entries_.size()) {
      // The index advances before the entry is read, so an unreadable entry is passed over rather
      // than tried again.
      const FoundEntry& e = entries_[next_++];
      EntryInfo info;
      // A search with a single entry is created with an empty table that was not read from the
      // folder, so it is not passed on.
      if (ReadEntryInfo(e.hostFolder, e.hostName, &info, single() ? nullptr : &table_) != 0) continue;
      *data = WIN32_FIND_DATAW{};
      data->dwFileAttributes = info.attributes;
      data->ftCreationTime = ToFILETIME(info.creation);
      data->ftLastAccessTime = ToFILETIME(info.lastAccess);
      data->ftLastWriteTime = ToFILETIME(info.lastWrite);
      // The 64-bit size is split: 0x100000005 gives high 1 and low 5.
      data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
      data->nFileSizeLow = static_cast<DWORD>(info.size);
      // Longer names are cut to leave one unit, which the zeroed structure supplies as the
      // terminator.
      size_t len = std::min(e.name.size(), static_cast<size_t>(MAX_PATH - 1));
      std::copy(e.name.begin(), e.name.begin() + static_cast<long>(len), data->cFileName);
      return true;
    }
    return false;
  }

 private:
  bool single() const { return entries_.size() == 1; }
  std::mutex m_;
  std::vector<FoundEntry> entries_;
  AttrTable table_;  // of the searched folder
  // Index of the next entry to try, guarded by m_. It stays at the end once reached, so further
  // calls keep returning false.
  size_t next_ = 0;
};

}  // namespace

// "*.*" does not match "readme" directly, but without its ".*" it becomes "*", which does; "abc.*"
// takes "abc" in the same way.
bool MatchesPattern(std::u16string_view name, std::u16string_view pattern) {
  if (Glob(name, pattern)) return true;
  // As on the phone: a trailing ".*" also takes names without an extension ("*.*" is every name),
  // and a trailing "." takes the names without a dot.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*")
    return Glob(name, pattern.substr(0, pattern.size() - 2));
  // "*." takes "readme" by way of "*", but not "read.me", which has a dot.
  if (!pattern.empty() && pattern.back() == u'.' && name.find(u'.') == std::u16string_view::npos)
    return Glob(name, pattern.substr(0, pattern.size() - 1));
  return false;
}

// Returns 0 with at least one entry, or an error with `out` empty.
DWORD FindEntriesIn(const std::string& root, std::u16string_view pattern, std::vector<FoundEntry>* out) {
  out->clear();
  std::vector<std::u16string> components;
  if (DWORD err = SplitDevicePath(pattern, &components)) return err;
  // A path that ends in a separator has no last name to search for, so it does not list the
  // folder.
  if (components.empty() || pattern.back() == u'\\' || pattern.back() == u'/') return ERROR_FILE_NOT_FOUND;
  std::u16string leaf = components.back();
  components.pop_back();
  std::u16string folder;
  for (const auto& c : components) {
    // Wildcards are meant for the last component; the folders above it must be proper names.
    // "\a\b\*.txt" leaves "\a\b" here, and "\*.txt" leaves the root.
    if (!IsValidDeviceName(c)) return ERROR_INVALID_NAME;
    folder += u'\\';
    folder += c;
  }
  if (folder.empty()) folder = u"\\";

  // A plain name is resolved directly, without listing its folder, and may be a file or a folder.
  if (!HasWildcard(leaf)) {
    ResolvedPath r;
    if (DWORD err = ResolveDevicePathIn(root, pattern, &r)) return err;
    if (!r.exists || r.reserved) return ERROR_FILE_NOT_FOUND;
    out->push_back(FoundEntry{r.name, r.hostFolder, r.hostName});
    return 0;
  }
  // Only the wildcards themselves may be what a name could not hold.
  std::u16string plain = leaf;
  // Each wildcard is swapped for a harmless letter so that the rest can be checked: "a*?.txt" is
  // tested as "axx.txt".
  std::replace_if(plain.begin(), plain.end(), [](char16_t c) { return c == u'*' || c == u'?'; }, u'x');
  if (!IsValidDeviceName(plain)) return ERROR_INVALID_NAME;
  ResolvedPath r;
  if (DWORD err = ResolveDevicePathIn(root, folder, &r)) return err;
  // A missing folder gives ERROR_PATH_NOT_FOUND, while an existing one without matches gives
  // ERROR_FILE_NOT_FOUND below.
  if (!r.exists || !r.isDirectory) return ERROR_PATH_NOT_FOUND;
  DWORD err = 0;
  auto listing = ListHostFolder(r.host, &err);
  if (!listing) return err ? err : ERROR_PATH_NOT_FOUND;
  for (const DirEntry& e : listing->entries)
    if (MatchesPattern(e.name, leaf)) out->push_back(FoundEntry{e.name, r.host, e.hostName});
  return out->empty() ? ERROR_FILE_NOT_FOUND : 0;
}

}  // namespace platform

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFileName || !lpFindFileData) {
    SetLastError(lpFileName ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<platform::FoundEntry> entries;
  if (DWORD err = platform::FindEntriesIn(platform::DefaultFileTreeRoot(), lpFileName, &entries)) {
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
  }
  // Must come before `entries` is moved from. The first entry's folder serves for the whole
  // search, since several entries arise only from listing one folder.
  platform::AttrTable table = entries.size() > 1 ? platform::ReadAttrTable(entries[0].hostFolder) : platform::AttrTable{};
  auto search = std::make_shared<platform::FindObject>(std::move(entries), std::move(table));
  // The first entry is delivered before registration, so a failure leaves no handle for the caller
  // to close.
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_FILE_NOT_FOUND);  // everything found went away before it could be given
    return INVALID_HANDLE_VALUE;
  }
  return platform::RegisterHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto search = platform::LookupHandleAs<platform::FindObject>(hFindFile);
  if (!search) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Reaching the end does not close the search; the handle stays registered until FindClose.
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  // The typed lookup keeps handles of other kinds from being released through this call.
  if (!platform::LookupHandleAs<platform::FindObject>(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return platform::ReleaseHandle(hFindFile) ? TRUE : FALSE;
}
