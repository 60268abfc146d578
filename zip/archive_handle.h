// The record behind an ArchiveHandle: which half it belongs to and that half's object.
#pragma once

#include <cstdint>

#include "zip/archive.h"

enum ArchiveHandleKind : int32_t {
  ArchiveHandleReading = 1,
  ArchiveHandleWriting = 2,
};

struct ArchiveHandleRecord {
  int32_t kind;  // ArchiveHandleKind
  void* object;  // ArchiveReader or ArchiveWriter
};

// Null when the record cannot be allocated.
ArchiveHandle ConstructArchiveHandle(int32_t kind, void* object);
void DestroyArchiveHandle(ArchiveHandle archive);
// ArchiveSuccess for a handle of `kind`; ArchiveBadArguments for null, ArchiveMixedHalves
// for a handle of the other half. A freed handle cannot be told from a live one.
ArchiveResult CheckArchiveHandle(ArchiveHandle archive, int32_t kind);
