// The program's own file name and the shell's special folders.
#pragma once

#include "platform/kernel/types.h"

#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027

// hModule NULL or the program's own module (KELO_PROGRAM_MODULE, kernel/modules.h): the program's device
// path (e.g. "\Program Files\Kelo\kelo.exe"). Returns the units copied without the terminator; when
// nSize is too small the path is cut to nSize - 1 units, terminated, and nSize is returned with
// ERROR_INSUFFICIENT_BUFFER. Other modules, or a program started without a device path, give 0 with
// ERROR_MOD_NOT_FOUND.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);

// lpszPath holds MAX_PATH units. CSIDL_PROGRAM_FILES "\Program Files", CSIDL_MYPICTURES
// "\My Documents\My Pictures"; with fCreate the folder (and the folders on its way) is created
// when missing. Other folders fail (FALSE, ERROR_INVALID_PARAMETER) and leave the buffer as it is.
BOOL SHGetSpecialFolderPath(HWND hwndOwner, LPWSTR lpszPath, int nFolder, BOOL fCreate);
inline BOOL SHGetSpecialFolderPathW(HWND hwndOwner, LPWSTR lpszPath, int nFolder, BOOL fCreate) {
  return SHGetSpecialFolderPath(hwndOwner, lpszPath, nFolder, fCreate);
}
