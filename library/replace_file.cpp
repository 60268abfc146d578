// Replacing a file by a complete new one.
#include "library/replace_file.h"

#include "platform/files/files.h"
#include "platform/kernel/errors.h"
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

// A failed replace: the new file removed, the failing step's error kept for the caller.
bool Fail(const WCHAR* newFile, DWORD error) {
  RemoveFile(newFile);
  SetLastError(error);
  return false;
}

}  // namespace

bool ReplaceFileWith(const WCHAR* newFile, const WCHAR* target) {
  const DWORD attributes = GetFileAttributesW(target);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    if (MoveFileW(newFile, target)) return true;
    return Fail(newFile, GetLastError());
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Fail(newFile, ERROR_DIRECTORY);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Fail(newFile, ERROR_ACCESS_DENIED);
  if (wcslen(target) + wcslen(kAsideSuffix) >= MAX_PATH) return Fail(newFile, ERROR_FILENAME_EXCED_RANGE);
  WCHAR aside[MAX_PATH] = {};
  _snwprintf(aside, MAX_PATH, u"%s%s", target, kAsideSuffix);
  RemoveFile(aside);
  if (!MoveFileW(target, aside)) return Fail(newFile, GetLastError());
  if (!MoveFileW(newFile, target)) {
    const DWORD error = GetLastError();
    MoveFileW(aside, target);
    return Fail(newFile, error);
  }
  RemoveFile(aside);
  return true;
}
