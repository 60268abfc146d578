// Folder work of the theme jobs.
#include "settings/theme/theme_folders.h"

#include "base/files/file_attributes.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"

FolderEntries EntriesInFolder(const std::u16string& folder) {
  FolderEntries entries;
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW((folder + u"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    (isFolder ? entries.folders : entries.files).emplace_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return entries;
}

std::vector<std::u16string> FilesInFolder(const std::u16string& folder) { return EntriesInFolder(folder).files; }

void DeleteFolderTree(const std::u16string& folder) {
  const FolderEntries entries = EntriesInFolder(folder);
  for (const std::u16string& name : entries.folders) DeleteFolderTree(folder + u"\\" + name);
  // Deleted first; only an entry that is refused (read-only) has its attributes cleared and
  // is deleted again, so that the usual file costs one call.
  for (const std::u16string& name : entries.files) {
    const std::u16string path = folder + u"\\" + name;
    if (!DeleteFileW(path.c_str()) && GetLastError() == ERROR_ACCESS_DENIED &&
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL))
      DeleteFileW(path.c_str());
  }
  if (!RemoveDirectoryW(folder.c_str()) && GetLastError() == ERROR_ACCESS_DENIED &&
      SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL))
    RemoveDirectoryW(folder.c_str());
}
