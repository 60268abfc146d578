// GetModuleFileNameW from the link's image path, and the special folders.
#include "platform/shell/special_folders.h"

#include <algorithm>
#include <string>

#include "platform/files/device_paths.h"
#include "platform/files/file_entries.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/modules.h"
#include "platform/link/device_link.h"

// Answers where the program and two shell folders are, as device paths copied into the caller's
// buffer. The module path comes from the device link, the folder paths are fixed texts, and
// failures are told through SetLastError.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  if (hModule && hModule != KELO_PROGRAM_MODULE) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  std::u16string image = platform::link::ImagePath();
  if (image.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (!lpFilename || nSize == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Strictly less leaves room for the terminator: a path of 10 units needs nSize 11. With nSize
  // 10, 9 units and the terminator are written and 10 is returned.
  if (image.size() < nSize) {
    std::copy(image.begin(), image.end(), lpFilename);
    lpFilename[image.size()] = 0;
    return static_cast<DWORD>(image.size());
  }
  std::copy(image.begin(), image.begin() + (nSize - 1), lpFilename);
  lpFilename[nSize - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return nSize;
}

BOOL SHGetSpecialFolderPath(HWND, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
  const char16_t* folder = nullptr;
  switch (nFolder) {
    case CSIDL_PROGRAM_FILES: folder = u"\\Program Files"; break;
    case CSIDL_MYPICTURES: folder = u"\\My Documents\\My Pictures"; break;
    default: break;
  }
  if (!folder || !lpszPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (fCreate) {
    // The folders are made before the buffer is written, so a failure here leaves lpszPath
    // untouched.
    if (DWORD err = platform::CreateFolderTreeIn(platform::DefaultFileTreeRoot(), folder)) {
      SetLastError(err);
      return FALSE;
    }
  }
  // The call carries no buffer size; the copy relies on the caller's MAX_PATH units.
  std::u16string_view path(folder);
  std::copy(path.begin(), path.end(), lpszPath);
  lpszPath[path.size()] = 0;
  return TRUE;
}
