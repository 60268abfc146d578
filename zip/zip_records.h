// The byte layout of every zip record the writer produces. Each Put function fills
// `out` (little-endian numbers) and returns the number of bytes placed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zip/archive_entry.h"

constexpr uint32_t kLocalHeaderLength = 30;
constexpr uint32_t kCentralHeaderLength = 46;
constexpr uint32_t kDataDescriptorLength = 16;
constexpr uint32_t kEndRecordLength = 22;
constexpr uint32_t kEncryptionHeaderLength = 12;
// Room for the longest local header or central entry with its name and extra field.
constexpr size_t kMaxRecordLength = kCentralHeaderLength + kMaxStoredNameLength + kLocalExtraLength +
                                    kUnicodePathFieldHeader + kMaxUnicodeNameLength;

constexpr uint16_t kVersionMadeBy = 0x0B17;  // host 11, format version 2.3
constexpr uint16_t kVersionNeeded = 20;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kFlagEncrypted = 0x1;
constexpr uint16_t kFlagMaximumDeflate = 0x2;
constexpr uint16_t kFlagDataDescriptor = 0x8;
constexpr uint16_t kFlagUtf8Name = 0x800;  // the item's name is UTF-8, not the OEM code page

void PutLittle16(uint8_t* out, uint16_t value);
void PutLittle32(uint8_t* out, uint32_t value);

// The local "UT" field: flags 7 and the low 32 bits of the three times (seconds since 1970).
void PutLocalTimeField(uint8_t out[kLocalExtraLength], int64_t modification, int64_t access, int64_t creation);
// The central "UT" field: flags 7 and the modification time only.
void PutCentralTimeField(uint8_t out[kCentralExtraLength], int64_t modification);

// Appends the "up" field of the entry's UTF-8 name to its local and central extra fields.
void AppendUnicodePathFields(ArchiveEntry* entry);

size_t PutLocalHeader(const ArchiveEntry& entry, uint8_t* out);
size_t PutCentralEntry(const ArchiveEntry& entry, uint8_t* out);
size_t PutDataDescriptor(const ArchiveEntry& entry, uint8_t* out);
size_t PutEndRecord(uint16_t entryCount, uint32_t directorySize, uint32_t directoryOffset, uint8_t* out);
