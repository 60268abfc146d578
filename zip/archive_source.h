// The unzip core's only way to an archive's bytes: an open file handle, a file the
// source opens itself, or a memory block; and the core's I/O functions over it.
#pragma once

#include <cstdint>

#include <minizip/ioapi.h>

#include "platform/kernel/types.h"
#include "zip/archive_result.h"

// The unzip core reads an archive's headers a few bytes at a time, so a handle's bytes come
// through read buffers: reads are served from them, seeks only move `position`, and the
// handle is read (and moved) only when no buffer has the bytes. There are two, as the core
// goes back and forth between the central directory and the items' local headers: the one
// used longer ago takes the next bytes.
constexpr uint32_t kArchiveSourceBufferLength = 32 * 1024;
constexpr int kArchiveSourceBuffers = 2;

struct ArchiveSourceBuffer {
  uint8_t* bytes;  // made at the first read
  uint64_t at;     // where they lie, from the archive's offset 0
  uint32_t fill;
};

struct ArchiveSource {
  bool isHandle;    // kinds 1 and 2
  bool canSeek;
  bool ownsHandle;  // the source opened the file itself (kind 2)
  bool readError;   // a read on the handle failed
  HANDLE file;
  uint64_t startOffset;  // the handle's position when the source was opened; the archive's offset 0
  const uint8_t* block;
  uint64_t length;
  uint64_t position;  // the next byte the core reads, from the archive's offset 0
  // A handle's read buffers, the one used last, and where the handle is.
  ArchiveSourceBuffer buffers[kArchiveSourceBuffers];
  int lastBuffer;
  uint64_t handleAt;
};

// Opens a source over a HANDLE (kind 1, not owned), a file name (kind 2) or a block of
// `length` bytes (kind 3). ArchiveCannotOpen when the file cannot be opened,
// ArchiveBadArguments for another kind or a missing source.
ArchiveResult OpenArchiveSource(const void* source, DWORD length, DWORD kind, ArchiveSource** opened);
// True when the archive's end record lies whole inside the source (the core reads bytes
// missing at the end as zeros, so a truncated archive could pass it); then [*start, *end)
// is where the core takes the central directory and the end records to lie, in the
// source's own offsets.
bool FindCentralDirectory(ArchiveSource* source, uint64_t* start, uint64_t* end);
// Up to `size` bytes from offset `at` (in the core's offsets), read as the core reads them;
// the count read.
uLong ReadArchiveSourceAt(ArchiveSource* source, uint64_t at, void* buffer, uLong size);
// Closes a file the source opened and frees the source.
void CloseArchiveSource(ArchiveSource* source);

// The core's I/O functions. The core is opened with the source itself as the "file
// name"; it closes the source when it cannot open the archive and when it is closed.
void FillArchiveSourceFunctions(zlib_filefunc_def* functions);
