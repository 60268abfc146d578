// The writing half's object behind a handle of kind 2, and the steps of writing that
// its files share: the output (with encryption), the current input and the records.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"
#include "zip/archive.h"
#include "zip/archive_entry.h"
#include "zip/traditional_crypt.h"

struct z_stream_s;

constexpr uint32_t kTransferLength = 16384;
constexpr uint32_t kMaxArchiveItems = 65535;  // the end record counts items in 16 bits
constexpr int kDeflateLevel = 8;

// The item being added: where its bytes come from and what was learned of them.
struct WriterInput {
  uint32_t externalAttributes;
  int64_t accessTime;        // seconds since 1970, UTC
  int64_t modificationTime;  // seconds since 1970, UTC
  int64_t creationTime;      // seconds since 1970, UTC
  uint32_t dosDateTime;      // local calendar time; time in the low half, date in the high half
  bool canSeek;
  int64_t anticipatedSize;  // -1 when not given
  uint64_t bytesRead;
  uint32_t crc;
  HANDLE file;
  bool ownsFile;
  bool readFailed;
  const uint8_t* block;
  uint64_t blockLength;
  uint64_t blockPosition;
  uint64_t compressedSize;
};

struct ArchiveWriter {
  char* password;  // null for none
  HANDLE output;
  bool ownsOutput;
  HANDLE mapping;          // page-file memory the writer created, or null
  uint64_t startOffset;    // where the archive begins in a handle output
  ArchiveResult stickyError;  // the first output failure, refusing later adds
  uint64_t written;        // bytes since the archive's start
  bool outputCanSeek;
  uint8_t* memory;         // memory output: buffer, write position and capacity
  uint64_t memoryPosition;
  uint64_t memoryCapacity;
  bool centralDirectoryWritten;
  bool encrypting;         // on while an encrypted item's header and data are written
  TraditionalKeys keys;
  uint8_t* encryptBuffer;
  uint32_t encryptBufferLength;
  ArchiveEntry* firstEntry;
  ArchiveEntry* lastEntry;
  uint32_t entryCount;
  z_stream_s* deflater;    // created by the first deflated item, reset for each next one
  WriterInput input;
  uint8_t transfer[kTransferLength];
  uint8_t compressed[kTransferLength];  // deflate's output before it goes out
};

// ---- output (writer_output.cpp) ----
// Writes through the encryption while it is on; returns the bytes taken. A memory
// output that would overflow takes nothing and sets the sticky error.
uint32_t WriteArchiveOutput(ArchiveWriter* writer, const void* data, uint32_t length);
// Moves a seekable output to `offset` from the archive's start.
bool MoveArchiveOutput(ArchiveWriter* writer, uint64_t offset);

// ---- input (writer_input.cpp) ----
// Sets the current input up for an item of `kind`; on failure nothing stays open.
ArchiveResult SetUpWriterInput(ArchiveWriter* writer, const void* source, DWORD length, DWORD kind);
// Reads from the current input, counting the bytes and updating the CRC-32. A failed
// read gives 0 and sets input.readFailed.
uint32_t ReadWriterInput(ArchiveWriter* writer, void* buffer, uint32_t length);
void CloseWriterInput(ArchiveWriter* writer);
// DOS time and date of a calendar time: date in the high half, time in the low half.
uint32_t SystemTimeToDosDateTime(const SYSTEMTIME& time);

// ---- item data (writer_data.cpp) ----
// Each returns ArchiveSuccess, or the failure of the data step.
ArchiveResult WriteStoredData(ArchiveWriter* writer);
ArchiveResult WriteDeflatedData(ArchiveWriter* writer);
void DestroyDeflater(ArchiveWriter* writer);

// ---- encryption header (writer_encryption.cpp) ----
// Sets the keys from the password, writes the 12-byte header ending in the DOS
// time's high byte and leaves encryption switched on. Returns the bytes written.
uint32_t WriteEncryptionHeader(ArchiveWriter* writer, uint32_t dosDateTime);

// True when the name's text from its last "." is a suffix of already-compressed data
// (.Z .zip .zoo .arc .lzh .arj .gz .tgz, letters in either case): such items are stored.
bool IsStoredSuffix(const WCHAR* name);

// ---- finishing (writer_finish.cpp) ----
ArchiveResult WriteCentralDirectory(ArchiveWriter* writer);
void DestroyArchiveWriter(ArchiveWriter* writer);

// The object of a writing handle, or null with the check's result in *result.
ArchiveWriter* WriterOf(ArchiveHandle archive, ArchiveResult* result);
