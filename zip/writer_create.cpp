// Creating an archive for writing: the writer object over a file handle, a new file or
// memory (the caller's buffer or page-file memory of its own), and its destruction.
#include <cstring>
#include <new>

#include "platform/files/file_mapping.h"
#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "zip/archive_handle.h"
#include "zip/archive_writer.h"
#include "zip/file_position.h"

namespace {

// Builds an archive writer over one of three kinds of output and takes it apart again.
// CreateArchiveWithResult starts from an empty writer, copies the password, sets up the output and
// wraps the writer in a handle last. DestroyArchiveWriter undoes whatever part of this was
// reached, which works because untouched fields are still null. WriterOf is the way back from a
// handle to its writer for the adding and closing code.
char* CopyPassword(const char* password) {
  size_t length = std::strlen(password);
  char* copy = new (std::nothrow) char[length + 1];
  if (copy != nullptr) std::memcpy(copy, password, length + 1);
  return copy;
}

ArchiveResult SetUpHandleOutput(ArchiveWriter* writer, HANDLE file) {
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return ArchiveBadArguments;
  writer->output = file;
  uint64_t position = 0;
  writer->outputCanSeek = GetFilePosition(file, &position);
  // Offsets in the archive count from where the handle stood. If that was position 500, the first
  // item has offset 0 and MoveArchiveOutput seeks to 500 for it.
  writer->startOffset = writer->outputCanSeek ? position : 0;
  return ArchiveSuccess;
}

ArchiveResult SetUpFileOutput(ArchiveWriter* writer, const WCHAR* fileName) {
  if (fileName == nullptr || fileName[0] == 0) return ArchiveBadArguments;
  // An existing file is emptied, so startOffset can stay 0.
  HANDLE file = CreateFileW(fileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ArchiveCannotOpen;
  writer->output = file;
  writer->ownsOutput = true;
  writer->outputCanSeek = true;
  return ArchiveSuccess;
}

ArchiveResult SetUpMemoryOutput(ArchiveWriter* writer, void* buffer, DWORD size) {
  if (size == 0) return ArchiveMemoryTooSmall;
  if (buffer == nullptr) {
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, nullptr);
    if (mapping == nullptr) return ArchiveNoMemory;
    buffer = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (buffer == nullptr) {
      CloseHandle(mapping);
      return ArchiveNoMemory;
    }
    // Set only for memory made here: DestroyArchiveWriter unmaps and closes when mapping is set,
    // and leaves a caller's buffer alone.
    writer->mapping = mapping;
  }
  writer->memory = static_cast<uint8_t*>(buffer);
  writer->memoryCapacity = size;
  writer->outputCanSeek = true;
  return ArchiveSuccess;
}

// The kind decides how target is read: as a handle, a file name or a buffer. Only memory uses the
// length.
ArchiveResult SetUpOutput(ArchiveWriter* writer, void* target, DWORD length, DWORD kind) {
  switch (kind) {
    case ArchiveKindHandle:
      return SetUpHandleOutput(writer, target);
    case ArchiveKindFile:
      return SetUpFileOutput(writer, static_cast<const WCHAR*>(target));
    case ArchiveKindMemory:
      return SetUpMemoryOutput(writer, target, length);
    default:
      return ArchiveBadArguments;
  }
}

ArchiveHandle CreateArchiveWithResult(void* target, DWORD length, DWORD kind, const char* password,
                                      ArchiveResult* result) {
  ArchiveWriter* writer = new (std::nothrow) ArchiveWriter{};
  if (writer == nullptr) {
    *result = ArchiveNoMemory;
    return nullptr;
  }
  // An empty password counts as none; a null password field is what makes WriteItem leave items
  // unencrypted.
  if (password != nullptr && password[0] != '\0') {
    writer->password = CopyPassword(password);
    if (writer->password == nullptr) {
      DestroyArchiveWriter(writer);
      *result = ArchiveNoMemory;
      return nullptr;
    }
  }
  *result = SetUpOutput(writer, target, length, kind);
  if (*result != ArchiveSuccess) {
    DestroyArchiveWriter(writer);
    return nullptr;
  }
  ArchiveHandle archive = ConstructArchiveHandle(ArchiveHandleWriting, writer);
  if (archive == nullptr) {
    DestroyArchiveWriter(writer);
    *result = ArchiveNoMemory;
  }
  return archive;
}

}  // namespace

// Returns null and leaves the reason in result when the handle fails the check; the object is cast
// only after it has passed.
ArchiveWriter* WriterOf(ArchiveHandle archive, ArchiveResult* result) {
  *result = CheckArchiveHandle(archive, ArchiveHandleWriting);
  return *result == ArchiveSuccess ? static_cast<ArchiveWriter*>(archive->object) : nullptr;
}

// Frees the writer at any stage of its set-up but does not write the directory; CloseArchiveWriter
// does that first. Entries are left here only when WriteCentralDirectory has not run.
void DestroyArchiveWriter(ArchiveWriter* writer) {
  for (ArchiveEntry* entry = writer->firstEntry; entry != nullptr;) {
    ArchiveEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  CloseWriterInput(writer);
  DestroyDeflater(writer);
  if (writer->mapping != nullptr) {
    UnmapViewOfFile(writer->memory);
    CloseHandle(writer->mapping);
  }
  // A handle the caller passed in stays open.
  if (writer->ownsOutput) CloseHandle(writer->output);
  delete[] writer->encryptBuffer;
  delete[] writer->password;
  delete writer;
}

ArchiveHandle CreateArchive(void* target, DWORD length, DWORD targetKind, const char* password) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveHandle archive = CreateArchiveWithResult(target, length, targetKind, password, &result);
  LastWriteResult = result;
  return archive;
}

ArchiveHandle CreateArchiveOnHandle(HANDLE file, const char* password) {
  return CreateArchive(file, 0, ArchiveKindHandle, password);
}

ArchiveHandle CreateArchiveFile(const WCHAR* fileName, const char* password) {
  return CreateArchive(const_cast<WCHAR*>(fileName), 0, ArchiveKindFile, password);
}

// A null buffer asks for page-file memory of the given size, which lives until the archive is
// closed. The size is fixed; writing does not grow it.
ArchiveHandle CreateArchiveInMemory(void* buffer, DWORD size, const char* password) {
  return CreateArchive(buffer, size, ArchiveKindMemory, password);
}
