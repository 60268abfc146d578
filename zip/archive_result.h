// Result codes of the zip archive library, the last result of each half and the
// texts of the codes. Every public operation returns or records one of these.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/kernel/types.h"

using ArchiveResult = uint32_t;

// Below 0x10000: file and data problems; 0x10000 to 0x80000: errors of the caller;
// from 0x1000000: internal failures.
enum ArchiveResultCode : ArchiveResult {
  ArchiveSuccess = 0x0,
  ArchiveLastResult = 0x1,  // never a result: asks a text function for the half's last result
  ArchiveNoDuplicate = 0x100,
  ArchiveCannotOpen = 0x200,
  ArchiveNoMemory = 0x300,
  ArchiveWriteFailed = 0x400,
  ArchiveNameNotFound = 0x500,
  ArchiveMoreData = 0x600,
  ArchiveCorrupt = 0x700,
  ArchiveReadFailed = 0x800,
  ArchivePasswordRequired = 0x1000,
  ArchiveBadArguments = 0x10000,
  ArchiveNotInMemory = 0x20000,
  ArchiveMemoryTooSmall = 0x30000,
  ArchivePreviousError = 0x40000,
  ArchiveAlreadyEnded = 0x50000,
  ArchiveSizeMisjudged = 0x60000,
  ArchivePartlyUnpacked = 0x70000,
  ArchiveMixedHalves = 0x80000,
  ArchiveNotInitialised = 0x1000000,
  ArchiveCannotSeek = 0x2000000,
  ArchiveMindChanged = 0x4000000,
  ArchiveFlationFailed = 0x5000000,
};

// The last result of every public operation of each half, shared by all threads of
// the program; each is read and written whole.
extern std::atomic<ArchiveResult> LastReadResult;
extern std::atomic<ArchiveResult> LastWriteResult;

// The text of `code` (ArchiveLastResult: LastReadResult) into `buffer` of `size`
// characters: at most size - 1 characters and a terminating zero; nothing with a null
// buffer or size 0. Returns the length of the whole text in characters.
DWORD GetArchiveResultText(ArchiveResult code, WCHAR* buffer, DWORD size);
// The same in 8 bits for the writing half (ArchiveLastResult: LastWriteResult); the
// 8-bit table has no text for ArchivePasswordRequired. Returns the length in bytes.
DWORD GetArchiveResultTextAnsi(ArchiveResult code, char* buffer, DWORD size);
