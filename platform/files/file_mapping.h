// File mappings: read-only views of a file, and page-file mappings (INVALID_HANDLE_VALUE)
// that give zero-filled memory of the asked size, readable and writable.
//
// A mapping keeps its file open (and so undeletable by this process) until the mapping
// handle is closed and its last view unmapped; views outlive the mapping handle. Named
// mappings (shared between processes by name) are not offered: a name fails with
// ERROR_NOT_SUPPORTED. Writable views of files are not offered either (PAGE_READWRITE on a
// file fails with ERROR_NOT_SUPPORTED).
#pragma once

#include "platform/files/files.h"
#include "platform/kernel/types.h"

#define PAGE_NOACCESS 0x01u
#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define PAGE_WRITECOPY 0x08u

#define FILE_MAP_COPY 0x0001u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#ifndef ERROR_INVALID_ADDRESS
#define ERROR_INVALID_ADDRESS 487L
#endif
#ifndef ERROR_FILE_INVALID
#define ERROR_FILE_INVALID 1006L
#endif
#ifndef ERROR_MAPPED_ALIGNMENT
#define ERROR_MAPPED_ALIGNMENT 1132L
#endif

// Null with the last error on failure. For a file, a size of 0 maps the whole file (an empty file
// fails with ERROR_FILE_INVALID) and a size past its end fails with ERROR_INVALID_PARAMETER;
// the file handle needs read access. For INVALID_HANDLE_VALUE the size must not be 0.
HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                          DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCWSTR lpName);
// The offset is a multiple of 64 KB (ERROR_MAPPED_ALIGNMENT); 0 bytes maps to the mapping's end.
// FILE_MAP_WRITE (or FILE_MAP_ALL_ACCESS) needs a PAGE_READWRITE mapping; FILE_MAP_COPY gives a
// private writable copy.
LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                     DWORD dwFileOffsetLow, DWORD dwNumberOfBytesToMap);
// Only a base address that MapViewOfFile gave (ERROR_INVALID_ADDRESS otherwise).
BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
