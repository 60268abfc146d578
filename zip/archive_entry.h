// One added item as the writer keeps it until the central directory is written: every
// field of its local header and central directory entry.
#pragma once

#include <cstdint>

constexpr uint32_t kLocalExtraLength = 17;    // local "UT" field: three times
constexpr uint32_t kCentralExtraLength = 9;   // central "UT" field: the modification time
constexpr uint32_t kMaxStoredNameLength = 259;  // OEM bytes, without the terminator

struct ArchiveEntry {
  uint16_t versionMadeBy;
  uint16_t versionNeeded;
  uint16_t centralFlags;
  uint16_t method;
  uint32_t dosDateTime;  // time in the low half, date in the high half
  uint32_t crc;
  uint32_t compressedSize;
  uint32_t uncompressedSize;
  uint32_t nameLength;
  uint32_t localExtraLength;
  uint32_t centralExtraLength;
  uint32_t commentLength;
  uint16_t diskNumberStart;
  uint16_t internalAttributes;
  uint16_t localFlags;
  uint32_t externalAttributes;
  uint32_t localHeaderOffset;  // from the archive's start
  uint8_t localExtra[kLocalExtraLength];
  uint8_t centralExtra[kCentralExtraLength];
  char name[kMaxStoredNameLength + 1];  // OEM code page, "/" separators, zero-terminated
  ArchiveEntry* next;
};
