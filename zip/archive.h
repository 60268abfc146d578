// The public face of the zip archive library: the handle, the item description and
// every operation of the reading and the writing half. Each operation of the
// reading half stores its result in LastReadResult, each of the writing half in
// LastWriteResult (archive_result.h). No operation throws.
//
// Calling order. Reading: OpenArchive (or one of its forms), optionally
// SetExtractFolder, then GetArchiveItemInfo, LocateArchiveItem and
// ExtractArchiveItem in any order and number, then CloseArchiveReader. Writing:
// CreateArchive, any number of AddArchiveItem calls, for a memory archive
// GetArchiveMemory, then CloseArchiveWriter. One handle belongs to one thread at a
// time; different handles may be used by different threads at once.
#pragma once

#include "platform/kernel/types.h"
#include "zip/archive_result.h"

// Opaque to callers; null means that there is no archive.
struct ArchiveHandleRecord;
using ArchiveHandle = ArchiveHandleRecord*;

// Where an archive, an item's data or an extraction target lives.
enum ArchiveKind : DWORD {
  ArchiveKindHandle = 1,  // an open file handle (HANDLE)
  ArchiveKindFile = 2,    // a file name (const WCHAR*)
  ArchiveKindMemory = 3,  // a memory block of the given length
  ArchiveKindFolder = 4,  // writing only: a folder entry without data
};

// DOS attribute bits of ArchiveItemInfo.attributes.
enum ArchiveAttribute : DWORD {
  ArchiveAttributeReadOnly = 0x01,
  ArchiveAttributeHidden = 0x02,
  ArchiveAttributeSystem = 0x04,
  ArchiveAttributeFolder = 0x10,
  ArchiveAttributeArchive = 0x20,
};

constexpr int kArchiveNameLength = 260;

// One item of an archive.
struct ArchiveItemInfo {
  int32_t index;                  // position in the central directory; the item count for index -1
  WCHAR name[kArchiveNameLength];  // stored name from the OEM code page, made safe for extraction
  DWORD attributes;               // ArchiveAttribute bits
  FILETIME accessTime;            // UTC, as the three times below
  FILETIME creationTime;
  FILETIME modificationTime;
  DWORD compressedSize;
  DWORD uncompressedSize;
};

// ---- reading ----

// source: a HANDLE (kind 1), a file name (kind 2) or a block of `length` bytes (kind
// 3). password: 8 bits, zero-terminated, or null. Null on failure (reason in
// LastReadResult). A handle archive is read from the handle's current position on.
ArchiveHandle OpenArchive(const void* source, DWORD length, DWORD sourceKind, const char* password);
ArchiveHandle OpenArchiveHandle(HANDLE file, const char* password);
ArchiveHandle OpenArchiveFile(const WCHAR* fileName, const char* password);
ArchiveHandle OpenArchiveMemory(const void* block, DWORD length, const char* password);

// Index -1 gives the item count in info->index.
ArchiveResult GetArchiveItemInfo(ArchiveHandle archive, int32_t index, ArchiveItemInfo* info);
// Finds an item by its stored name (before sanitising); index and info may be null.
// ArchiveNameNotFound and index -1 when no item has that name.
ArchiveResult LocateArchiveItem(ArchiveHandle archive, const WCHAR* name, bool ignoreCase, int32_t* index,
                                ArchiveItemInfo* info);
// target: a HANDLE (kind 1, written from its current position), a file name (kind 2,
// relative names land under the extraction folder) or a buffer of `length` bytes
// (kind 3, piecewise: ArchiveMoreData while data remain).
ArchiveResult ExtractArchiveItem(ArchiveHandle archive, int32_t index, void* target, DWORD length, DWORD targetKind);
ArchiveResult ExtractItemToHandle(ArchiveHandle archive, int32_t index, HANDLE file);
ArchiveResult ExtractItemToFile(ArchiveHandle archive, int32_t index, const WCHAR* fileName);
ArchiveResult ExtractItemToMemory(ArchiveHandle archive, int32_t index, void* buffer, DWORD length);
// Items whose bytes overlap another item's or the central directory are refused with
// ArchiveCorrupt; an item whose data would run past its declared size is stopped there with
// ArchiveFlationFailed. What was found is then told by GetArchiveFinding: the text (at
// most size - 1 characters and a zero, nothing with a null buffer or size 0) and its
// whole length; empty when the last extraction of that handle found nothing of the kind.
DWORD GetArchiveFinding(ArchiveHandle archive, WCHAR* buffer, DWORD size);
// The folder under which relative targets are extracted ("\" after opening).
ArchiveResult SetExtractFolder(ArchiveHandle archive, const WCHAR* folder);
// Frees the handle; a writing handle is refused (ArchiveMixedHalves) and stays valid.
ArchiveResult CloseArchiveReader(ArchiveHandle archive);
bool IsArchiveReader(ArchiveHandle archive);

// ---- writing ----

// target: a HANDLE (kind 1), a file name created anew (kind 2) or memory (kind 3: the
// caller's buffer of `length` bytes, or null for memory of that size owned by the
// archive). password: 8 bits, zero-terminated; null or empty for none.
ArchiveHandle CreateArchive(void* target, DWORD length, DWORD targetKind, const char* password);
ArchiveHandle CreateArchiveOnHandle(HANDLE file, const char* password);
ArchiveHandle CreateArchiveFile(const WCHAR* fileName, const char* password);
ArchiveHandle CreateArchiveInMemory(void* buffer, DWORD size, const char* password);

// source: a HANDLE (kind 1; length 0 = not given), a file name (kind 2), a block of
// `length` bytes (kind 3) or nothing (kind 4, a folder entry).
ArchiveResult AddArchiveItem(ArchiveHandle archive, const WCHAR* itemName, const void* source, DWORD length,
                             DWORD sourceKind);
ArchiveResult AddFileToArchive(ArchiveHandle archive, const WCHAR* itemName, const WCHAR* fileName);
ArchiveResult AddMemoryToArchive(ArchiveHandle archive, const WCHAR* itemName, const void* block, DWORD length);
ArchiveResult AddStreamToArchive(ArchiveHandle archive, const WCHAR* itemName, HANDLE file);
ArchiveResult AddHandleToArchive(ArchiveHandle archive, const WCHAR* itemName, HANDLE file, DWORD length);
ArchiveResult AddFolderToArchive(ArchiveHandle archive, const WCHAR* itemName);
// Finishes the archive and gives its bytes (null unless it is in memory).
ArchiveResult GetArchiveMemory(ArchiveHandle archive, void** buffer, DWORD* length);
// Finishes the archive if needed and frees the handle; a reading handle is refused.
ArchiveResult CloseArchiveWriter(ArchiveHandle archive);
bool IsArchiveWriter(ArchiveHandle archive);
