// The writer's current input: set-up by kind, what is learned of an input file
// (attributes, size, times) and reading with the byte count and CRC-32.
#include <cstring>

#include <zlib.h>

#include "platform/files/files.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/time/time_conversion.h"
#include "zip/archive_writer.h"
#include "zip/file_position.h"

namespace {

// Prepares one source at a time and feeds it to the data functions. SetUpWriterInput resets the
// writer's input and fills it by kind, ReadWriterInput then hands out pieces until it returns 0,
// and CloseWriterInput lets the source go but keeps the totals. Attributes, times and any known
// size are there before the local header is written; the byte count and CRC grow with the reading.
// The attribute constants hold Unix mode bits in the upper 16 bits and DOS attributes in the
// lower.
constexpr uint32_t kUnixRegularFile = 0x80000000;
constexpr uint32_t kUnixFolder = 0x40000000;
constexpr uint32_t kUnixOwnerRead = 0x01000000;
constexpr uint32_t kUnixOwnerWrite = 0x00800000;
constexpr uint32_t kUnixOwnerExecute = 0x00400000;
// The folder bit, the three owner bits and the DOS directory attribute combined: 0x40000000,
// 0x01000000, 0x00800000, 0x00400000 and 0x10 add up to this value.
constexpr uint32_t kFolderEntryAttributes = 0x41C00010;
constexpr uint32_t kDosAttributeBits = 0x01 | 0x02 | 0x04 | 0x10 | 0x20;
constexpr int64_t kFileTimeOf1970 = 116444736000000000LL;

int64_t FileTimeValue(const FILETIME& time) {
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// File times count steps of 100 nanoseconds, so 25,000,000 past the 1970 value is 2 seconds; the
// division drops the fraction.
int64_t FileTimeToUnixSeconds(const FILETIME& time) { return (FileTimeValue(time) - kFileTimeOf1970) / 10000000; }

// Local calendar fields of a UTC file time; false when it cannot be converted.
bool UtcFileTimeToLocalCalendar(const FILETIME& utc, SYSTEMTIME* local) {
  FILETIME localTime;
  return FileTimeToLocalFileTime(&utc, &localTime) && FileTimeToSystemTime(&localTime, local);
}

// The input's times are the moment of the add: the DOS fields from the local calendar,
// the "UT" times as UTC seconds.
void SetInputTimesToNow(WriterInput* input) {
  SYSTEMTIME local;
  GetLocalTime(&local);
  input->dosDateTime = SystemTimeToDosDateTime(local);
  FILETIME localTime;
  FILETIME utc;
  int64_t seconds = 0;
  if (SystemTimeToFileTime(&local, &localTime) && LocalFileTimeToFileTime(&localTime, &utc))
    seconds = FileTimeToUnixSeconds(utc);
  input->accessTime = input->modificationTime = input->creationTime = seconds;
}

uint32_t ReadLittle32(const uint8_t* bytes) {
  // Each byte is widened first: shifted as an int, a top byte of 0x80 or more would reach the sign
  // bit.
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Moves the file position and leaves it there, which is one reason SetUpHandleInput goes back to
// the start afterwards. A short read counts as failure.
bool ReadAt(HANDLE file, uint64_t offset, void* buffer, DWORD length) {
  DWORD done = 0;
  return SetFilePosition(file, offset) && ReadFile(file, buffer, length, &done, nullptr) && done == length;
}

// A program file (DOS stub with a PE, NE, LE or second MZ signature where its header
// points) is marked executable. The header offset is checked in 64 bits so that a
// large value cannot wrap past the size check.
bool LooksExecutable(HANDLE file, uint64_t size) {
  if (size <= 40) return false;
  uint8_t stub[2];
  if (!ReadAt(file, 0, stub, 2) || stub[0] != 0x4D || stub[1] != 0x5A) return false;
  uint8_t offsetBytes[4];
  if (!ReadAt(file, 60, offsetBytes, 4)) return false;
  uint64_t headerOffset = ReadLittle32(offsetBytes);
  if (headerOffset + 52 >= size) return false;
  uint8_t signatureBytes[4];
  if (!ReadAt(file, headerOffset, signatureBytes, 4)) return false;
  uint32_t signature = ReadLittle32(signatureBytes);
  return signature == 0x4550 || signature == 0x454E || signature == 0x454C || signature == 0x5A4D;
}

// Attributes, size and times of a seekable input file (ReadInputFileInfo).
ArchiveResult ReadInputFileInfo(WriterInput* input) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(input->file, &info)) return ArchiveCannotOpen;
  DWORD sizeHigh = 0;
  DWORD sizeLow = GetFileSize(input->file, &sizeHigh);
  if (sizeHigh != 0) return ArchiveBadArguments;  // sizes are 32-bit in the records
  bool folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  bool readOnly = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  // A writable file with only the archive attribute 0x20 comes out as 0x81800020, and as
  // 0x81C00020 when it is a program.
  uint32_t attributes = (folder ? kUnixFolder : kUnixRegularFile) | kUnixOwnerRead;
  if (!readOnly) attributes |= kUnixOwnerWrite;
  attributes |= info.dwFileAttributes & kDosAttributeBits;
  if (LooksExecutable(input->file, sizeLow)) attributes |= kUnixOwnerExecute;
  input->externalAttributes = attributes;
  input->anticipatedSize = sizeLow;
  input->accessTime = FileTimeToUnixSeconds(info.ftLastAccessTime);
  input->modificationTime = FileTimeToUnixSeconds(info.ftLastWriteTime);
  input->creationTime = FileTimeToUnixSeconds(info.ftCreationTime);
  SYSTEMTIME local;
  if (UtcFileTimeToLocalCalendar(info.ftLastWriteTime, &local))
    input->dosDateTime = SystemTimeToDosDateTime(local);
  else
    input->dosDateTime = 0x00210000;  // 1 Jan 1980 00:00:00, the format's first day
  return ArchiveSuccess;
}

// A seekable handle is read whole from its start, whatever its position, and length is ignored.
// For a pipe the length is what the caller announces, and 0 means unknown, kept as -1.
ArchiveResult SetUpHandleInput(WriterInput* input, HANDLE file, DWORD length) {
  if (file == nullptr || file == INVALID_HANDLE_VALUE) return ArchiveBadArguments;
  input->file = file;
  uint64_t position = 0;
  input->canSeek = GetFilePosition(file, &position);
  if (input->canSeek) {
    ArchiveResult result = ReadInputFileInfo(input);
    if (result != ArchiveSuccess) return result;
    if (!SetFilePosition(file, 0)) return ArchiveCannotSeek;
    return ArchiveSuccess;
  }
  input->externalAttributes = kUnixRegularFile;
  input->anticipatedSize = length == 0 ? -1 : static_cast<int64_t>(length);
  SetInputTimesToNow(input);
  return ArchiveSuccess;
}

}  // namespace

// Packs the date into the upper and the time into the lower 16 bits. 15 March 2024, 13:45:31 gives
// 44, 3 and 15, or 0x586F, then 13, 45 and 15, or 0x6DAF: seconds are kept in steps of two. Seven
// bits of year reach from 1980 to 2107.
uint32_t SystemTimeToDosDateTime(const SYSTEMTIME& time) {
  uint32_t date = (static_cast<uint32_t>(time.wYear - 1980) & 0x7F) << 9 | (time.wMonth & 0xFu) << 5 |
                  (time.wDay & 0x1Fu);
  uint32_t clock = (time.wHour & 0x1Fu) << 11 | (time.wMinute & 0x3Fu) << 5 | (time.wSecond / 2u);
  return date << 16 | clock;
}

ArchiveResult SetUpWriterInput(ArchiveWriter* writer, const void* source, DWORD length, DWORD kind) {
  WriterInput* input = &writer->input;
  // Clears the counts and flags of the previous item. A file still open there would be lost, so
  // CloseWriterInput must have run before; WriteItem sees to that.
  std::memset(input, 0, sizeof *input);
  input->anticipatedSize = -1;
  input->crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  ArchiveResult result = ArchiveSuccess;
  switch (kind) {
    case ArchiveKindFile: {
      const WCHAR* fileName = static_cast<const WCHAR*>(source);
      if (fileName == nullptr || fileName[0] == 0) return ArchiveBadArguments;
      HANDLE file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) return ArchiveCannotOpen;
      // Ownership is noted before the set-up, so that a failure there closes the file through
      // CloseWriterInput below.
      input->ownsFile = true;
      input->file = file;
      result = SetUpHandleInput(input, file, 0);
      break;
    }
    case ArchiveKindHandle:
      result = SetUpHandleInput(input, const_cast<HANDLE>(source), length);
      break;
    case ArchiveKindMemory:
      if (source == nullptr || length == 0) return ArchiveBadArguments;
      // The block is read in place, not copied, so it must stay valid until the add returns.
      input->block = static_cast<const uint8_t*>(source);
      input->blockLength = length;
      input->externalAttributes = kUnixRegularFile;
      input->anticipatedSize = length;
      SetInputTimesToNow(input);
      break;
    case ArchiveKindFolder:
      input->externalAttributes = kFolderEntryAttributes;
      input->anticipatedSize = 0;
      SetInputTimesToNow(input);
      break;
    default:
      return ArchiveBadArguments;
  }
  if (result != ArchiveSuccess) CloseWriterInput(writer);
  return result;
}

// Returns 0 both at the end and on failure; readFailed tells the two apart. A short piece from a
// pipe is not the end. The CRC runs over the plain bytes, before deflating and encryption.
uint32_t ReadWriterInput(ArchiveWriter* writer, void* buffer, uint32_t length) {
  WriterInput* input = &writer->input;
  uint32_t done = 0;
  if (input->block != nullptr) {
    // With a block of 100 bytes, 70 of them read, a request for 64 gets 30 and the next one 0.
    uint64_t left = input->blockLength - input->blockPosition;
    done = left < length ? static_cast<uint32_t>(left) : length;
    std::memcpy(buffer, input->block + input->blockPosition, done);
    input->blockPosition += done;
  } else if (input->file != nullptr) {
    DWORD got = 0;
    if (!ReadFile(input->file, buffer, length, &got, nullptr)) {
      // A stream whose writer has gone has ended; any other failure fails the item.
      DWORD error = GetLastError();
      if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) input->readFailed = true;
      return 0;
    }
    done = got;
  }
  input->bytesRead += done;
  input->crc = static_cast<uint32_t>(crc32(input->crc, static_cast<const Bytef*>(buffer), done));
  return done;
}

// Can run more than once, since the fields are cleared. A handle the caller gave stays open, and
// the counts and CRC remain for WriteItem to read.
void CloseWriterInput(ArchiveWriter* writer) {
  WriterInput* input = &writer->input;
  if (input->ownsFile && input->file != nullptr) CloseHandle(input->file);
  input->file = nullptr;
  input->ownsFile = false;
  input->block = nullptr;
}
