// The folder work of the theme jobs: the files and folders directly in a folder, and a
// folder tree removed.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/types.h"

// The files and the folders directly in a folder, from one search of it, each in the order
// the folder search gives them.
struct FolderEntries {
  std::vector<std::u16string> files;
  std::vector<std::u16string> folders;
};

// The entries directly in `folder` (no trailing separator); none when it cannot be searched.
FolderEntries EntriesInFolder(const std::u16string& folder);
// The names of the files (not folders) directly in `folder`.
std::vector<std::u16string> FilesInFolder(const std::u16string& folder);
// Every file and folder under `folder`, and the folder itself, read-only ones too. Symbolic
// links are not followed (the platform's searches list none). What cannot be removed (a file
// this process holds open) stays, with the folders above it.
void DeleteFolderTree(const std::u16string& folder);
