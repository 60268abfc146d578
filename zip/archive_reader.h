// The reading half's object behind a handle of kind 1, and the steps of reading that
// its files share: moving the unzip core, item information and the open item's data.
#pragma once

#include <cstdint>
#include <vector>

#include <minizip/unzip.h>

#include "platform/kernel/types.h"
#include "zip/archive.h"
#include "zip/archive_source.h"
#include "zip/traditional_crypt.h"

struct z_stream_s;

constexpr uint32_t kReaderTransferLength = 16384;
constexpr uint32_t kMaxExtraFieldLength = 65535;

// The data of the item open in the core, taken raw from it: decrypted here when
// encrypted, inflated by zlib when deflated, and never delivered past its declared size.
struct ItemStream {
  bool open;
  bool decrypting;
  bool ended;  // the item's last byte was delivered
  uint16_t method;
  TraditionalKeys keys;
  z_stream_s* inflater;  // made by the first deflated item, kept for the next ones
  uint64_t rawLeft;      // raw bytes not yet taken
  uint64_t rawAt;        // where they lie in the source
  uint32_t crc;
  uint32_t expectedCrc;
  uint64_t produced;
  uint64_t expectedSize;
  uint8_t* raw;          // kReaderTransferLength raw bytes on their way to the inflater
};

// An item's central entry as the core reads it: the fields the reader uses.
struct CoreEntry {
  uint16_t version;     // version made by: the archive's host in the high byte
  uint16_t flag;
  uint16_t method;
  uint16_t nameLength;  // the stored name's length in bytes
  uint32_t dosDate;
  uint32_t crc;
  uint32_t externalAttributes;
  uint64_t compressedSize;
  uint64_t uncompressedSize;
};
CoreEntry CoreEntryOf(const unz_file_info& info);

// The central entries the span check had the core read, one per item up to where it
// stopped, with their stored names (as far as the core gives them): reading the items
// afterwards takes them from here, so the core neither reads them again nor walks the
// directory a second time.
constexpr uint32_t kEntryNotKept = UINT32_MAX;
struct KeptEntries {
  std::vector<CoreEntry> entries;
  std::vector<uint32_t> nameAt;  // where each stored name starts in `names`; kEntryNotKept when not kept
  std::vector<char> names;
};

// The times an item's local extra field carries (its first "UT" entry), as the span check
// read them beside the local header: describing the item then reads the field no more.
struct LocalTimes {
  bool read;        // the field was read whole; nothing below counts otherwise
  uint8_t carried;  // bit 0 the modification time, bit 1 the access time, bit 2 the creation time
  FILETIME times[3];
};
// The times of the local extra field `field` (`length` bytes).
LocalTimes ReadLocalTimes(const uint8_t* field, uint32_t length);

// Where the items' bytes lie (local header and data, in the source's offsets) against each
// other and the central directory, judged once before the first extraction: an item whose
// bytes overlap another item's or the directory is never extracted (many entries pointing
// at one stream would multiply it, and a stream over the directory is not an item's).
constexpr int32_t kOverlapsNothing = -1;
constexpr int32_t kOverlapsDirectory = -2;
constexpr uint64_t kDataNotFound = UINT64_MAX;
// The per-item lists hold the items the check walked, which is all of them unless the core
// failed to read an entry: the count an archive declares is not trusted to size them.
struct ItemSpans {
  bool judged;
  uint64_t centralStart;  // from opening: the central directory and end records
  uint64_t centralEnd;
  std::vector<int32_t> overlaps;  // per item: kOverlapsNothing, kOverlapsDirectory or another item's index
  std::vector<uint64_t> dataAt;   // per item: where the core found its data, kDataNotFound when it refused it
  std::vector<uint32_t> localExtraLength;  // per item with its data found: its local extra field's length
  std::vector<LocalTimes> localTimes;      // per item: the times of its local extra field, when read whole
  KeptEntries kept;
};

// What a refused extraction found, for the caller to show beside the result's text.
constexpr uint32_t kArchiveFindingLength = 128;

struct ArchiveReader {
  unzFile core;
  ArchiveSource* source;   // what the core reads (it closes it); the items' raw data are read here
  int32_t openItem;        // the item a piecewise memory extraction keeps open, -1 when none
  ArchiveItemInfo cachedInfo;
  int32_t cachedIndex;     // -1 when none
  char* password;          // null for none
  uint8_t* transfer;       // kReaderTransferLength bytes, made by the first extraction to a file or handle
  bool holdsTableWrites;   // the attribute table writes of its extractions are held until it closes
  WCHAR extractFolder[kArchiveNameLength];  // always ends in "\" or "/"
  int32_t itemCount;
  // The reader's current item, -1 when not known. The core itself is there too unless the
  // item's entry is kept: then the core moves there only when it is asked about the item.
  int32_t coreIndex;
  int32_t coreAt;          // the item the core is at, -1 when not known
  CoreEntry coreInfo;      // the central entry of item coreInfoIndex (-1: none), as the core reads it
  int32_t coreInfoIndex;
  ItemStream stream;
  ItemSpans spans;
  WCHAR finding[kArchiveFindingLength];  // empty unless the last extraction was refused for what it found
  uint8_t extraField[kMaxExtraFieldLength];
};

// The object of a reading handle, or null with the check's result in *result.
ArchiveReader* ReaderOf(ArchiveHandle archive, ArchiveResult* result);

// ---- the core's position and item information (item_info.cpp) ----
// Makes item `index` (0 to itemCount - 1) the reader's current item.
ArchiveResult MoveCoreToItem(ArchiveReader* reader, int32_t index);
// Moves the core itself to the current item, before it is asked about it.
ArchiveResult PlaceCoreAtItem(ArchiveReader* reader);
// The central entry of the current item. The core reads it from the archive at each call;
// an item's entry never changes, so it is read once for each item in turn (or kept).
ArchiveResult CurrentCoreInfo(ArchiveReader* reader, CoreEntry* info);
// The kept entry of item `index` and its stored name (`name`, nameLength bytes), or null.
const CoreEntry* KeptEntryOf(const ArchiveReader* reader, int32_t index, const char** name);
// Fills `info` for `index` (-1: the item count) and leaves the core at that item.
// The cached information is used only once the core is there.
ArchiveResult ReadItemInfo(ArchiveReader* reader, int32_t index, ArchiveItemInfo* info);
// The compression method of item `index` as the archive records it (0 stored, 8 deflated,
// 12 bzip2, 14 LZMA, ...), for a tool that says why an item cannot be read.
ArchiveResult GetArchiveItemMethod(ArchiveHandle archive, int32_t index, uint16_t* method);
// Closes the item a piecewise memory extraction keeps open; its result is dropped.
void CloseOpenItem(ArchiveReader* reader);

// ---- where the items lie (item_spans.cpp) ----
// Walks every item's central entry and local header once, where the core finds them, and
// judges where they lie (at most once for a reader); the entries it walked are kept for
// describing and reading the items. Leaves the core at no particular item.
void JudgeItemSpans(ArchiveReader* reader);
// ArchiveCorrupt, with the reader's finding, when item `index` overlaps another item or the
// central directory. Leaves the core at no particular item.
ArchiveResult CheckItemSpan(ArchiveReader* reader, int32_t index);
// Where the span check found the data of item `index`; kDataNotFound before the check, and
// for an item the core refused or did not reach.
uint64_t JudgedDataAt(const ArchiveReader* reader, int32_t index);

// ---- names (item_names.cpp) ----
// Makes a stored name safe in place: no drive, no leading separator, no climbing "..".
void SanitiseItemName(WCHAR* name);

// ---- the open item's data (item_stream.cpp) ----
// Opens the core's current item for reading with the reader's password.
ArchiveResult OpenItemStream(ArchiveReader* reader);
// Reads up to `length` bytes; *got receives the count, *ended whether the item's end
// was reached. A failure leaves the item open for CloseItemStream. Data that would run
// past the item's declared size give ArchiveFlationFailed and the reader's finding.
ArchiveResult ReadItemStream(ArchiveReader* reader, void* buffer, DWORD length, DWORD* got, bool* ended);
// Closes the item; ArchiveFlationFailed when it was read to its end and its CRC-32 or
// size does not match the directory's.
ArchiveResult CloseItemStream(ArchiveReader* reader);
// Frees what the stream keeps between items (the reader is being destroyed).
void FreeItemStream(ItemStream* stream);
