// Folder work of the theme jobs.
#include "settings/theme/theme_folders.h"

#include "base/files/file_attributes.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"

namespace {

// The files and the folders directly in `folder`, from one search of it.
struct FolderEntries {
  std::vector<std::u16string> files;
  std::vector<std::u16string> folders;
};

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

}  // namespace

std::vector<std::u16string> FilesInFolder(const std::u16string& folder) { return EntriesInFolder(folder).files; }

void DeleteFolderTree(const std::u16string& folder) {
  const FolderEntries entries = EntriesInFolder(folder);
  for (const std::u16string& name : entries.folders) DeleteFolderTree(folder + u"\\" + name);
  for (const std::u16string& name : entries.files) {
    SetFileAttributesW((folder + u"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW((folder + u"\\" + name).c_str());
  }
  RemoveDirectoryW(folder.c_str());
}

int MoveTreeFiles(const std::u16string& from, const std::u16string& to, const std::function<void()>& afterFile) {
  int failed = 0;
  CreateDirectoryW(to.c_str(), nullptr);
  const FolderEntries entries = EntriesInFolder(from);
  for (const std::u16string& name : entries.files) {
    const std::u16string source = from + u"\\" + name;
    const std::u16string target = to + u"\\" + name;
    // Moved first; a file in the way (rarely there: the load empties the folders before) is
    // removed only when the move meets it.
    bool moved = MoveFileW(source.c_str(), target.c_str());
    if (!moved && GetLastError() == ERROR_ALREADY_EXISTS) {
      SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
      moved = DeleteFileW(target.c_str()) && MoveFileW(source.c_str(), target.c_str());
    }
    if (!moved) ++failed;
    afterFile();
  }
  for (const std::u16string& name : entries.folders)
    failed += MoveTreeFiles(from + u"\\" + name, to + u"\\" + name, afterFile);
  return failed;
}
