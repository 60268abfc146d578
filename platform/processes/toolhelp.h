// The process list of toolhelp.dll: a snapshot of the phone's running processes, walked
// entry by entry. Programs reach it through the module (kernel/modules.h: LoadLibrary
// "toolhelp.dll" and its exports by name), so that a phone without it answers as the phone
// does; the functions are declared here for their types.
//
// A snapshot is the list at the moment it is taken; several threads may take and walk
// snapshots of their own at the same time.
#pragma once

#include "platform/kernel/types.h"

#define TH32CS_SNAPPROCESS 0x00000002u
#define TH32CS_SNAPNOHEAPS 0x40000000u

// One process of a snapshot (564 bytes, the size the caller puts into dwSize).
struct PROCESSENTRY32 {
  DWORD dwSize;
  DWORD cntUsage;
  DWORD th32ProcessID;  // the process id, as GetWindowThreadProcessId gives it
  DWORD th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];  // the program's file name only
  DWORD th32MemoryBase;
  DWORD th32AccessKey;
};
static_assert(sizeof(PROCESSENTRY32) == 564);
using LPPROCESSENTRY32 = PROCESSENTRY32*;

// The running processes (flags must include TH32CS_SNAPPROCESS; processId is ignored);
// INVALID_HANDLE_VALUE when no snapshot can be taken.
HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The first and the next process of the snapshot into *entry, whose dwSize must be
// sizeof(PROCESSENTRY32); FALSE (ERROR_NO_MORE_FILES) past the last one.
BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL CloseToolhelp32Snapshot(HANDLE snapshot);

// The export types, for GetProcAddress.
using CreateToolhelp32SnapshotFunction = HANDLE (*)(DWORD, DWORD);
using Process32Function = BOOL (*)(HANDLE, LPPROCESSENTRY32);
using CloseToolhelp32SnapshotFunction = BOOL (*)(HANDLE);
