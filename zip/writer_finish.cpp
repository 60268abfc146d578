// Finishing an archive: the central directory and the end record, written once; the
// memory of a memory archive; closing the writer.
#include "zip/archive_handle.h"
#include "zip/archive_writer.h"
#include "zip/zip_records.h"

namespace {

// Turns the writer's list of entries into the directory at the end of the archive and lets the
// writer go. GetArchiveMemory and CloseArchiveWriter both write the directory if
// centralDirectoryWritten is not set yet, so a memory archive is fetched first and closed after.
// It can be written once only, since writing it uses up the entries.
constexpr uint64_t kLargestOffset = 0xFFFFFFFFu;

}  // namespace

ArchiveResult WriteCentralDirectory(ArchiveWriter* writer) {
  // Set before anything is written, so that a failed attempt is not repeated with the entries gone
  // and AddItem takes no more items.
  writer->centralDirectoryWritten = true;
  uint64_t directoryOffset = writer->written;
  bool complete = true;
  uint8_t record[kMaxRecordLength];
  for (ArchiveEntry* entry = writer->firstEntry; entry != nullptr;) {
    // After a short write the loop still runs to the end, then only to delete the entries.
    if (complete) {
      size_t length = PutCentralEntry(*entry, record);
      uint32_t done = WriteArchiveOutput(writer, record, static_cast<uint32_t>(length));
      writer->written += done;
      complete = done == length;
    }
    ArchiveEntry* next = entry->next;
    delete entry;
    entry = next;
  }
  // Otherwise DestroyArchiveWriter would delete the entries a second time.
  writer->firstEntry = writer->lastEntry = nullptr;
  if (!complete) return ArchiveWriteFailed;
  uint64_t directorySize = writer->written - directoryOffset;
  if (directoryOffset > kLargestOffset || directorySize > kLargestOffset) return ArchiveWriteFailed;
  size_t length = PutEndRecord(static_cast<uint16_t>(writer->entryCount), static_cast<uint32_t>(directorySize),
                               static_cast<uint32_t>(directoryOffset), record);
  uint32_t done = WriteArchiveOutput(writer, record, static_cast<uint32_t>(length));
  writer->written += done;
  return done == length ? ArchiveSuccess : ArchiveWriteFailed;
}

ArchiveResult GetArchiveMemory(ArchiveHandle archive, void** buffer, DWORD* length) {
  if (buffer != nullptr) *buffer = nullptr;
  if (length != nullptr) *length = 0;
  ArchiveResult result = ArchiveSuccess;
  ArchiveWriter* writer = WriterOf(archive, &result);
  if (writer != nullptr && (buffer == nullptr || length == nullptr)) {
    writer = nullptr;
    result = ArchiveBadArguments;
  }
  if (writer != nullptr) {
    // An archive in a file is finished by this call as well before it gets ArchiveNotInMemory. The
    // pointer handed out stays the writer's: page-file memory of its own goes away in
    // CloseArchiveWriter.
    ArchiveResult finished = writer->centralDirectoryWritten ? ArchiveSuccess : WriteCentralDirectory(writer);
    *buffer = writer->memory;
    *length = static_cast<DWORD>(writer->written);
    result = writer->memory == nullptr ? ArchiveNotInMemory : finished;
  }
  LastWriteResult = result;
  return result;
}

ArchiveResult CloseArchiveWriter(ArchiveHandle archive) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveWriter* writer = WriterOf(archive, &result);
  if (writer != nullptr) {
    result = writer->centralDirectoryWritten ? ArchiveSuccess : WriteCentralDirectory(writer);
    DestroyArchiveWriter(writer);
    DestroyArchiveHandle(archive);
  }
  LastWriteResult = result;
  return result;
}
