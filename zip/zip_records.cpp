// Zip records as the writer lays them out: local header with its "UT" field, data
// descriptor, central directory entry with its "UT" field and the end record.
#include "zip/zip_records.h"

#include <zlib.h>

#include <cstring>

// Serializes zip records field by field into buffers the caller supplies, at fixed offsets and
// with the low byte first. The header functions copy the entry's name and extra fields as they
// stand, so those bytes and their lengths have to be final before a header is written. The
// extra-field functions therefore come first, and the returned sizes tell the caller how far each
// record reaches.
void PutLittle16(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
}

// Shifting makes the result independent of the host's byte order: 0x04034B50 is stored as 50 4B 03
// 04.
void PutLittle32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

namespace {

void PutSignature(uint8_t* out, uint8_t third, uint8_t fourth) {
  out[0] = 0x50;
  out[1] = 0x4B;
  out[2] = third;
  out[3] = fourth;
}

// dataSize excludes the four bytes of tag and size but includes the flags byte, so three times
// need 1 + 3 * 4 = 13 and one time needs 1 + 4 = 5.
void PutTimeFieldHead(uint8_t* out, uint16_t dataSize) {
  out[0] = 'U';
  out[1] = 'T';
  PutLittle16(out + 2, dataSize);
  out[4] = 7;  // modification, access and creation time present
}

}  // namespace

void PutLocalTimeField(uint8_t out[kLocalExtraLength], int64_t modification, int64_t access, int64_t creation) {
  PutTimeFieldHead(out, 13);
  PutLittle32(out + 5, static_cast<uint32_t>(modification));
  PutLittle32(out + 9, static_cast<uint32_t>(access));
  PutLittle32(out + 13, static_cast<uint32_t>(creation));
}

// The flags byte stays 7 although one time follows, because in the central copy it describes the
// local field; the size of 5 tells a reader what is present here.
void PutCentralTimeField(uint8_t out[kCentralExtraLength], int64_t modification) {
  PutTimeFieldHead(out, 5);
  PutLittle32(out + 5, static_cast<uint32_t>(modification));
}

namespace {

// The tag 0x7075 lands as the bytes 'u', 'p'. The size covers the version byte, the CRC and the
// name, so a 10-byte name gives 15.
void PutUnicodePathField(const ArchiveEntry& entry, uint8_t* out) {
  PutLittle16(out, 0x7075);
  PutLittle16(out + 2, static_cast<uint16_t>(5 + entry.unicodeNameLength));
  out[4] = 1;
  // The CRC is taken over the header name, not the UTF-8 one, so readers can ignore this field
  // once the header name no longer matches. Changing entry.name afterwards would invalidate it.
  PutLittle32(out + 5, static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(entry.name), entry.nameLength)));
  std::memcpy(out + kUnicodePathFieldHeader, entry.unicodeName, entry.unicodeNameLength);
}

}  // namespace

// Both copies go in at the current ends of the extra fields, so existing fields must already be
// counted in the lengths. Those lengths grow only after the writes, and a second call would append
// a duplicate.
void AppendUnicodePathFields(ArchiveEntry* entry) {
  PutUnicodePathField(*entry, entry->localExtra + entry->localExtraLength);
  PutUnicodePathField(*entry, entry->centralExtra + entry->centralExtraLength);
  entry->localExtraLength += kUnicodePathFieldHeader + entry->unicodeNameLength;
  entry->centralExtraLength += kUnicodePathFieldHeader + entry->unicodeNameLength;
}

size_t PutLocalHeader(const ArchiveEntry& entry, uint8_t* out) {
  PutSignature(out, 0x03, 0x04);
  PutLittle16(out + 4, entry.versionNeeded);
  PutLittle16(out + 6, entry.localFlags);
  PutLittle16(out + 8, entry.method);
  // The low half holds the DOS time and the high half the date, in the order the format expects.
  PutLittle16(out + 10, static_cast<uint16_t>(entry.dosDateTime));
  PutLittle16(out + 12, static_cast<uint16_t>(entry.dosDateTime >> 16));
  PutLittle32(out + 14, entry.crc);
  PutLittle32(out + 18, entry.compressedSize);
  PutLittle32(out + 22, entry.uncompressedSize);
  PutLittle16(out + 26, static_cast<uint16_t>(entry.nameLength));
  PutLittle16(out + 28, static_cast<uint16_t>(entry.localExtraLength));
  std::memcpy(out + kLocalHeaderLength, entry.name, entry.nameLength);
  std::memcpy(out + kLocalHeaderLength + entry.nameLength, entry.localExtra, entry.localExtraLength);
  return kLocalHeaderLength + entry.nameLength + entry.localExtraLength;
}

size_t PutCentralEntry(const ArchiveEntry& entry, uint8_t* out) {
  PutSignature(out, 0x01, 0x02);
  PutLittle16(out + 4, entry.versionMadeBy);
  PutLittle16(out + 6, entry.versionNeeded);
  PutLittle16(out + 8, entry.centralFlags);
  PutLittle16(out + 10, entry.method);
  PutLittle16(out + 12, static_cast<uint16_t>(entry.dosDateTime));
  PutLittle16(out + 14, static_cast<uint16_t>(entry.dosDateTime >> 16));
  PutLittle32(out + 16, entry.crc);
  PutLittle32(out + 20, entry.compressedSize);
  PutLittle32(out + 24, entry.uncompressedSize);
  PutLittle16(out + 28, static_cast<uint16_t>(entry.nameLength));
  PutLittle16(out + 30, static_cast<uint16_t>(entry.centralExtraLength));
  // Only the comment's length is stored here. The returned size ends at the extra field, so a
  // nonzero length means that the comment bytes must come next in the archive.
  PutLittle16(out + 32, static_cast<uint16_t>(entry.commentLength));
  PutLittle16(out + 34, entry.diskNumberStart);
  PutLittle16(out + 36, entry.internalAttributes);
  PutLittle32(out + 38, entry.externalAttributes);
  PutLittle32(out + 42, entry.localHeaderOffset);
  std::memcpy(out + kCentralHeaderLength, entry.name, entry.nameLength);
  std::memcpy(out + kCentralHeaderLength + entry.nameLength, entry.centralExtra, entry.centralExtraLength);
  return kCentralHeaderLength + entry.nameLength + entry.centralExtraLength;
}

size_t PutDataDescriptor(const ArchiveEntry& entry, uint8_t* out) {
  PutSignature(out, 0x07, 0x08);
  PutLittle32(out + 4, entry.crc);
  PutLittle32(out + 8, entry.compressedSize);
  PutLittle32(out + 12, entry.uncompressedSize);
  return kDataDescriptorLength;
}

// The count appears twice, for this disk and for the whole archive, and both are equal because the
// archive is a single disk.
size_t PutEndRecord(uint16_t entryCount, uint32_t directorySize, uint32_t directoryOffset, uint8_t* out) {
  PutSignature(out, 0x05, 0x06);
  PutLittle16(out + 4, 0);  // this disk
  PutLittle16(out + 6, 0);  // disk of the central directory
  PutLittle16(out + 8, entryCount);
  PutLittle16(out + 10, entryCount);
  PutLittle32(out + 12, directorySize);
  PutLittle32(out + 16, directoryOffset);
  PutLittle16(out + 20, 0);  // no comment
  return kEndRecordLength;
}
