// Files and folders of the device: attributes, file handles, copies, moves, deletes,
// folders and searches, over device paths (device_paths.h).
//
// What programs rely on:
// - Directory and read-only come from the host (read-only = no owner write permission);
//   hidden, system, archive and creation times set by programs are kept in the folder's
//   ".kelo-attrs" table (base/files/attribute_table.h). A file without a record has the archive attribute; its
//   creation time is the host's birth time (or, where the host keeps none, its last write).
// - File times are FILETIME (100 ns since 1 January 1601, UTC), taken from the host's clock.
// - Share modes are honoured between the handles of this process (ERROR_SHARING_VIOLATION);
//   other processes are not seen. DeleteFileW and MoveFileW fail with ERROR_SHARING_VIOLATION
//   while this process has the file open or holds it (HoldFile).
// - One ReadFile or WriteFile call is atomic per handle: several threads writing one log through
//   one handle never interleave within a call.
// - Searches list entries in case-insensitive name order, without "." and "..".
#pragma once

#include <string>
#include <string_view>

#include "base/files/attribute_table.h"
#include "base/files/file_attributes.h"
#include "platform/kernel/handles.h"  // CloseHandle closes file handles
#include "platform/kernel/types.h"

struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_ALL 0x10000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwOID;  // object store identifier: always 0 here
  WCHAR cFileName[MAX_PATH];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
  DWORD dwOID;  // always 0 here
};
using LPBY_HANDLE_FILE_INFORMATION = BY_HANDLE_FILE_INFORMATION*;

// ---- attributes ----
DWORD GetFileAttributesW(LPCWSTR lpFileName);
// Read-only goes to the host; hidden, system and archive to the folder's table; FILE_ATTRIBUTE_NORMAL
// alone clears them all. Directory and other bits are ignored.
BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// ---- file handles ----
// dwDesiredAccess: GENERIC_READ and/or GENERIC_WRITE (0 opens for information only). Opening a
// folder, or a read-only file for writing, fails with ERROR_ACCESS_DENIED. CREATE_NEW on an existing
// file: ERROR_FILE_EXISTS; CREATE_ALWAYS and OPEN_ALWAYS on one succeed with ERROR_ALREADY_EXISTS.
// New files get the hidden, system, read-only and archive bits of dwFlagsAndAttributes (archive
// always). lpSecurityAttributes and hTemplateFile are ignored; overlapped opens are refused.
HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPOVERLAPPED lpOverlapped);
BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPOVERLAPPED lpOverlapped);
// Fails with INVALID_SET_FILE_POINTER and ERROR_INVALID_FUNCTION on a handle that cannot seek (a pipe),
// ERROR_NEGATIVE_SEEK before the start. A success whose low part is 0xFFFFFFFF sets NO_ERROR.
DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod);
BOOL SetEndOfFile(HANDLE hFile);
DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
BOOL GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime, LPFILETIME lpLastWriteTime);
// Null times are left as they are; needs a handle opened for writing.
BOOL SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                 const FILETIME* lpLastWriteTime);
BOOL FlushFileBuffers(HANDLE hFile);

// ---- whole files and folders ----
// The copy gets the source's contents, attributes (read-only included) and last write time.
BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
// Renames or moves a file or folder; the destination must not exist (ERROR_ALREADY_EXISTS), except
// when it is the same entry spelled in another case (a change of case).
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL DeleteFileW(LPCWSTR lpFileName);
BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
// An empty folder only (ERROR_DIR_NOT_EMPTY otherwise); its attribute table goes with it.
BOOL RemoveDirectoryW(LPCWSTR lpPathName);

// ---- searches ----
// Patterns: "*" and "*.*" give every name, "*.jpg", "prefix*" and "?" (one unit) match case-insensitively,
// a trailing ".*" also matches names without a dot. A path without wildcard gives that one entry
// (a folder's own, with its attributes). Nothing matching: ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND
// when the folder is missing); past the last entry FindNextFileW fails with ERROR_NO_MORE_FILES.
// The entries are those of the moment of FindFirstFileW; one removed since is skipped.
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

namespace platform {

// The imaging code keeps a picture file open while a decoded image of it is alive: such a file
// cannot be deleted or moved by this process (ERROR_SHARING_VIOLATION) but can still be opened.
// Holds count; each HoldFile needs one ReleaseHeldFile of the same path (any spelling).
bool HoldFile(std::u16string_view devicePath);
bool ReleaseHeldFile(std::u16string_view devicePath);

// A file handle over a host descriptor that the handle then owns (a pipe's end, for tests and
// tools). Regular files can seek; other descriptors cannot. `access` as dwDesiredAccess.
HANDLE AdoptHostDescriptor(int fd, DWORD access);

// The attributes the host has no place for live in per-folder tables beside the files. A
// program that sets them for many files in a row (an archive extracted, each file with its
// creation time) holds the tables' writes meanwhile: each folder's table is then written
// once, when the last hold is released (attribute_table.h).
using base::HoldAttrTableWrites;
using base::ReleaseAttrTableWrites;

}  // namespace platform
