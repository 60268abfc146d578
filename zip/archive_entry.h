// One added item as the writer keeps it until the central directory is written: every
// field of its local header and central directory entry.
#pragma once

#include <cstdint>

constexpr uint32_t kLocalExtraLength = 17;    // local "UT" field: three times
constexpr uint32_t kCentralExtraLength = 9;   // central "UT" field: the modification time
constexpr uint32_t kMaxStoredNameLength = 259;  // bytes as stored, without the terminator
// The "up" field (Unicode path, in the local and the central extra field: tag, size, version, the stored name's CRC-32, then
// the name in UTF-8) of a name stored in the OEM code page with letters beyond ASCII, so
// that tools reading names in UTF-8 get it right; a BMP letter takes three bytes at most.
constexpr uint32_t kMaxUnicodeNameLength = 3 * kMaxStoredNameLength;
constexpr uint32_t kUnicodePathFieldHeader = 9;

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
  uint8_t localExtra[kLocalExtraLength + kUnicodePathFieldHeader + kMaxUnicodeNameLength];
  uint8_t centralExtra[kCentralExtraLength + kUnicodePathFieldHeader + kMaxUnicodeNameLength];
  char name[kMaxStoredNameLength + 1];  // OEM code page (or UTF-8), "/" separators, zero-terminated
  bool utf8Name;  // the OEM code page cannot hold the name: it is stored in UTF-8, flagged so
  uint32_t unicodeNameLength;                  // an OEM name beyond ASCII: its UTF-8 form, for the "up" field
  char unicodeName[kMaxUnicodeNameLength + 1];
  ArchiveEntry* next;
};
