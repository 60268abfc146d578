// The folder work of the theme jobs: the files directly in a folder, a folder tree removed,
// and the files of a staged tree moved into their places.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// The names of the files (not folders) directly in `folder` (no trailing separator), in the
// order the folder search gives them.
std::vector<std::u16string> FilesInFolder(const std::u16string& folder);
// Every file and folder under `folder`, and the folder itself. Symbolic links are not
// followed (the platform's searches list none).
void DeleteFolderTree(const std::u16string& folder);
// Moves every file of the tree `from` into the same place under `to`, replacing a file of
// that name and making missing folders; `afterFile` runs after each. The count of files that
// could not be moved.
int MoveTreeFiles(const std::u16string& from, const std::u16string& to, const std::function<void()>& afterFile);
