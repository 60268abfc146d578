// File searches: FindFirstFileW, FindNextFileW, FindClose and their pattern matching.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

#include "platform/files/file_entries.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"

namespace platform {
namespace {

// An open search: the entries found at its start, handed out one at a time. The entries of
// a folder's search are looked at through a descriptor of that folder, held until the last
// is handed out, so that each look is one name and not the folder's whole path again.
class FindObject : public KernelObject {
 public:
  FindObject(std::vector<FoundEntry> entries, AttrTable table) : entries_(std::move(entries)), table_(std::move(table)) {
    if (!single()) folder_ = open(entries_[0].hostFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
  ~FindObject() override { CloseFolder(); }

  // The next entry still there; false at the end.
  bool Next(WIN32_FIND_DATAW* data) {
    std::lock_guard<std::mutex> g(m_);
    while (next_ < entries_.size()) {
      const FoundEntry& e = entries_[next_++];
      EntryInfo info;
      const uint32_t err = folder_ >= 0 ? ReadEntryInfoAt(folder_, e.hostFolder, e.hostName, &info, &table_)
                                        : ReadEntryInfo(e.hostFolder, e.hostName, &info, single() ? nullptr : &table_);
      if (err != 0) continue;
      *data = WIN32_FIND_DATAW{};
      data->dwFileAttributes = info.attributes;
      data->ftCreationTime = ToFILETIME(info.creation);
      data->ftLastAccessTime = ToFILETIME(info.lastAccess);
      data->ftLastWriteTime = ToFILETIME(info.lastWrite);
      data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
      data->nFileSizeLow = static_cast<DWORD>(info.size);
      size_t len = std::min(e.name.size(), static_cast<size_t>(MAX_PATH - 1));
      std::copy(e.name.begin(), e.name.begin() + static_cast<long>(len), data->cFileName);
      if (next_ == entries_.size()) CloseFolder();
      return true;
    }
    CloseFolder();
    return false;
  }

 private:
  bool single() const { return entries_.size() == 1; }
  void CloseFolder() {
    if (folder_ >= 0) close(folder_);
    folder_ = -1;
  }
  int folder_ = -1;  // the searched folder, while entries are left to hand out
  std::mutex m_;
  std::vector<FoundEntry> entries_;
  AttrTable table_;  // of the searched folder
  size_t next_ = 0;
};

}  // namespace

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
  platform::AttrTable table = entries.size() > 1 ? platform::ReadAttrTable(entries[0].hostFolder) : platform::AttrTable{};
  auto search = std::make_shared<platform::FindObject>(std::move(entries), std::move(table));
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
  if (!search->Next(lpFindFileData)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
  if (!platform::LookupHandleAs<platform::FindObject>(hFindFile)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return platform::ReleaseHandle(hFindFile) ? TRUE : FALSE;
}
