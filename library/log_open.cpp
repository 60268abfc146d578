// Opening the log: its path beside the program file, the older logs kept with
// `DebugOn`, and creating the file.
#include "library/debug_on.h"
#include "library/file_helpers.h"
#include "library/log_file.h"
#include "library/path_helpers.h"
#include "platform/files/files.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Older logs carry the suffixes ".1" to ".9"; the path leaves room for them.
constexpr size_t kOlderLogs = 9;
constexpr size_t kSuffixLength = 2;

// The program's folder (up to its last backslash) followed by the name, in out (MAX_PATH
// units). A program file name without a backslash gives the name alone. False, and nothing
// usable in out, when the result would be longer than `maxLength`.
bool BuildLogPath(const WCHAR* name, size_t maxLength, WCHAR* out) {
  WCHAR folder[MAX_PATH] = {};
  size_t folderLength = GetInstallFolder(folder, MAX_PATH) ? wcslen(folder) + 1 : 0;  // with its backslash
  size_t nameLength = wcslen(name);
  if (folderLength + nameLength > maxLength) return false;
  for (size_t i = 0; i + 1 < folderLength; ++i) out[i] = folder[i];
  if (folderLength) out[folderLength - 1] = u'\\';
  for (size_t i = 0; i < nameLength; ++i) out[folderLength + i] = name[i];
  out[folderLength + nameLength] = 0;
  return true;
}

// Copies, not moves: ".8" over ".9" down to ".1" over ".2", then the log itself over ".1".
void KeepOlderLogs(const WCHAR* path) {
  WCHAR from[MAX_PATH] = {};
  WCHAR to[MAX_PATH] = {};
  for (size_t n = kOlderLogs - 1; n >= 1; --n) {
    StringCchPrintfW(from, MAX_PATH, u"%s.%d", path, static_cast<int>(n));
    if (!FileExists(from)) continue;
    StringCchPrintfW(to, MAX_PATH, u"%s.%d", path, static_cast<int>(n + 1));
    CopyFileW(from, to, FALSE);
  }
  if (FileExists(path)) {
    StringCchPrintfW(to, MAX_PATH, u"%s.%d", path, 1);
    CopyFileW(path, to, FALSE);
  }
}

// Write access, no sharing, always created anew; the handle is kept whatever the result.
HANDLE CreateLog(const WCHAR* path) {
  return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool AlreadyOpen(const LogFile* log) {
  HANDLE handle = log->handle.load();
  return handle && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void OpenLogFile(LogFile* log, const WCHAR* name, LogLineForm form) {
  if (!log || AlreadyOpen(log)) return;
  log->form = form;
  log->handle.store(nullptr);
  WCHAR path[MAX_PATH] = {};
  if (!name || !name[0] || !BuildLogPath(name, MAX_PATH - 1 - kSuffixLength, path)) return;
  if (ReadDebugOn()) KeepOlderLogs(path);
  HANDLE handle = CreateLog(path);
  if (handle != INVALID_HANDLE_VALUE) {
    static const BYTE kByteOrderMark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    WriteFile(handle, kByteOrderMark, sizeof kByteOrderMark, &written, nullptr);
  }
  log->handle.store(handle);
}

void OpenPlainLogFile(LogFile* log, const WCHAR* name, LogLineForm form) {
  if (!log || AlreadyOpen(log)) return;
  log->form = form;
  log->handle.store(nullptr);
  if (!name || !name[0]) return;
  WCHAR path[MAX_PATH] = {};
  size_t nameLength = wcslen(name);
  if (nameLength < 4 || name[1] == u':') {
    // A short name or a drive-style name is the path itself.
    if (nameLength > MAX_PATH - 1) return;
    wcscpy(path, name);
  } else if (!BuildLogPath(name, MAX_PATH - 1, path)) {
    return;
  }
  log->handle.store(CreateLog(path));
}
