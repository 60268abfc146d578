// Folder work of the theme jobs.
#include "settings/theme/theme_folders.h"

#include "base/files/file_attributes.h"
#include "platform/files/files.h"
#include "platform/kernel/errors.h"

namespace {

std::vector<std::u16string> EntriesInFolder(const std::u16string& folder, bool folders) {
  std::vector<std::u16string> names;
  WIN32_FIND_DATAW data{};
  HANDLE search = FindFirstFileW((folder + u"\\*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (isFolder == folders) names.emplace_back(data.cFileName);
  } while (FindNextFileW(search, &data));
  FindClose(search);
  return names;
}

}  // namespace

std::vector<std::u16string> FilesInFolder(const std::u16string& folder) { return EntriesInFolder(folder, false); }
std::vector<std::u16string> FoldersInFolder(const std::u16string& folder) { return EntriesInFolder(folder, true); }

void DeleteFolderTree(const std::u16string& folder) {
  for (const std::u16string& name : FoldersInFolder(folder)) DeleteFolderTree(folder + u"\\" + name);
  for (const std::u16string& name : FilesInFolder(folder)) {
    SetFileAttributesW((folder + u"\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW((folder + u"\\" + name).c_str());
  }
  RemoveDirectoryW(folder.c_str());
}

int MoveTreeFiles(const std::u16string& from, const std::u16string& to, const std::function<void()>& afterFile) {
  int failed = 0;
  CreateDirectoryW(to.c_str(), nullptr);
  for (const std::u16string& name : FilesInFolder(from)) {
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
  for (const std::u16string& name : FoldersInFolder(from))
    failed += MoveTreeFiles(from + u"\\" + name, to + u"\\" + name, afterFile);
  return failed;
}
