// CreateFolderPath: the folders of an extracted item's path, outermost first.
#include "zip/folder_path.h"

#include "platform/files/files.h"
#include "platform/text/wide_strings.h"
#include "zip/archive.h"

namespace {

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

bool IsFolder(const WCHAR* path) {
  DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Creates the folder named by the first `length` units of `path` unless it exists.
bool CreateFolderOnce(WCHAR* path, size_t length) {
  while (length > 1 && IsSeparator(path[length - 1])) --length;
  WCHAR kept = path[length];
  path[length] = 0;
  bool made = IsFolder(path) || CreateDirectoryW(path, nullptr) || IsFolder(path);
  path[length] = kept;
  return made;
}

}  // namespace

bool CreateFolderPath(const WCHAR* base, const WCHAR* path, size_t length) {
  WCHAR full[kArchiveNameLength];
  size_t baseLength = base != nullptr ? wcslen(base) : 0;
  if (baseLength + length > kArchiveNameLength - 1) return false;
  for (size_t i = 0; i < baseLength; ++i) full[i] = base[i];
  for (size_t i = 0; i < length; ++i) full[baseLength + i] = path[i];
  full[baseLength + length] = 0;
  bool made = true;
  if (baseLength > 0) made = CreateFolderOnce(full, baseLength);
  if (length == 0) return made;
  // Each separator after the path's first unit ends a folder to create on the way.
  for (size_t i = 1; i < length; ++i)
    if (IsSeparator(path[i]) && !IsSeparator(path[i - 1])) made = CreateFolderOnce(full, baseLength + i);
  return CreateFolderOnce(full, baseLength + length);
}
