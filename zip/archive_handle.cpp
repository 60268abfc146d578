// Archive handles: construction, the half check and the two kind tests.
#include "zip/archive_handle.h"

#include <new>

// Pairs an object with the half it belongs to, so that a handle given to the wrong half can be
// refused; when memory runs out the result is null and the object stays with the caller.
ArchiveHandle ConstructArchiveHandle(int32_t kind, void* object) {
  ArchiveHandle archive = new (std::nothrow) ArchiveHandleRecord;
  if (archive == nullptr) return nullptr;
  archive->kind = kind;
  archive->object = object;
  return archive;
}

// Null is allowed, as delete then does nothing.
void DestroyArchiveHandle(ArchiveHandle archive) { delete archive; }

ArchiveResult CheckArchiveHandle(ArchiveHandle archive, int32_t kind) {
  // Must come first, since the kind is read through the pointer.
  if (archive == nullptr) return ArchiveBadArguments;
  if (archive->kind != kind) return ArchiveMixedHalves;
  return ArchiveSuccess;
}

// Null simply gives false, and no last result is stored.
bool IsArchiveReader(ArchiveHandle archive) { return archive != nullptr && archive->kind == ArchiveHandleReading; }

bool IsArchiveWriter(ArchiveHandle archive) { return archive != nullptr && archive->kind == ArchiveHandleWriting; }
