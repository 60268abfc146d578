// Replacing a file by a complete new one.
#include "library/replace_file.h"

#include "platform/files/files.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// The old file's name while the new one moves in.
const WCHAR* const kAsideSuffix = u".old";

// Removes a file, read-only or not; nothing when there is none.
void RemoveFile(const WCHAR* name) {
  SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(name);
}

}  // namespace

bool ReplaceFileWith(const WCHAR* newFile, const WCHAR* target) {
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (MoveFileW(newFile, target)) return true;
    RemoveFile(newFile);
    return false;
  }
  WCHAR aside[MAX_PATH] = {};
  const bool fits = wcslen(target) + wcslen(kAsideSuffix) < MAX_PATH;
  if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0 || !fits) {
    RemoveFile(newFile);
    return false;
  }
  _snwprintf(aside, MAX_PATH, u"%s%s", target, kAsideSuffix);
  RemoveFile(aside);
  if (!MoveFileW(target, aside)) {
    RemoveFile(newFile);
    return false;
  }
  if (!MoveFileW(newFile, target)) {
    MoveFileW(aside, target);
    RemoveFile(newFile);
    return false;
  }
  RemoveFile(aside);
  return true;
}
