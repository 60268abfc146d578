// The install folder and the name after the last separator.
#include "library/path_helpers.h"

#include "platform/shell/special_folders.h"
#include "platform/text/wide_strings.h"

bool GetInstallFolder(WCHAR* folder, size_t units) {
  if (!folder || units == 0) return false;
  folder[0] = 0;
  WCHAR program[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;  // cut: no folder can be trusted
  program[length] = 0;
  const WCHAR* slash = wcsrchr(program, u'\\');
  if (!slash) return false;
  size_t folderLength = static_cast<size_t>(slash - program);
  if (folderLength >= units) return false;
  for (size_t i = 0; i < folderLength; ++i) folder[i] = program[i];
  folder[folderLength] = 0;
  return true;
}

void CopyAfterLastSeparator(const WCHAR* source, WCHAR* target) {
  if (!target) return;
  target[0] = 0;
  if (!source || !source[0]) return;
  const WCHAR separator = static_cast<WCHAR>(source[0] & 0xFF);
  size_t length = wcslen(source);
  // From the terminating 0 down to index 1: the first hit from the end is the last one.
  size_t from = 1;
  for (size_t i = length; i >= 1; --i) {
    if (source[i] == separator) {
      from = i + 1;
      break;
    }
  }
  size_t n = 0;
  for (size_t i = from; i < length; ++i) target[n++] = source[i];
  target[n] = 0;
}
