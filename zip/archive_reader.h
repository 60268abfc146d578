// The reading half's object behind a handle of kind 1, and the steps of reading that
// its files share: moving the unzip core, item information and the open item's data.
#pragma once

#include <cstdint>

#include <minizip/unzip.h>

#include "platform/kernel/types.h"
#include "zip/archive.h"
#include "zip/traditional_crypt.h"

struct z_stream_s;

constexpr uint32_t kReaderTransferLength = 16384;
constexpr uint32_t kMaxExtraFieldLength = 65535;

// The data of the item open in the core. Items without encryption are inflated by the
// core; encrypted ones are read raw from the core, decrypted here and inflated by zlib.
struct ItemStream {
  bool open;
  bool decrypting;
  bool ended;  // the item's last byte was delivered
  uint16_t method;
  TraditionalKeys keys;
  z_stream_s* inflater;  // decrypting deflated items only
  uint64_t rawLeft;      // encrypted bytes not yet taken from the core
  uint32_t crc;
  uint32_t expectedCrc;
  uint64_t produced;
  uint64_t expectedSize;
  uint8_t* raw;          // decrypted bytes on their way to the inflater
};

struct ArchiveReader {
  unzFile core;
  int32_t openItem;        // the item a piecewise memory extraction keeps open, -1 when none
  ArchiveItemInfo cachedInfo;
  int32_t cachedIndex;     // -1 when none
  char* password;          // null for none
  uint8_t* transfer;       // kReaderTransferLength bytes, made by the first extraction to a file or handle
  WCHAR extractFolder[kArchiveNameLength];  // always ends in "\" or "/"
  int32_t itemCount;
  int32_t coreIndex;       // the core's current item, -1 when not known
  ItemStream stream;
  uint8_t extraField[kMaxExtraFieldLength];
};

// The object of a reading handle, or null with the check's result in *result.
ArchiveReader* ReaderOf(ArchiveHandle archive, ArchiveResult* result);

// ---- the core's position and item information (item_info.cpp) ----
// Puts the core at item `index` (0 to itemCount - 1).
ArchiveResult MoveCoreToItem(ArchiveReader* reader, int32_t index);
// Fills `info` for `index` (-1: the item count) and leaves the core at that item.
// The cached information is used only once the core is there.
ArchiveResult ReadItemInfo(ArchiveReader* reader, int32_t index, ArchiveItemInfo* info);
// The compression method of item `index` as the archive records it (0 stored, 8 deflated,
// 12 bzip2, 14 LZMA, ...), for a tool that says why an item cannot be read.
ArchiveResult GetArchiveItemMethod(ArchiveHandle archive, int32_t index, uint16_t* method);
// Closes the item a piecewise memory extraction keeps open; its result is dropped.
void CloseOpenItem(ArchiveReader* reader);

// ---- names (item_names.cpp) ----
// Makes a stored name safe in place: no drive, no leading separator, no climbing "..".
void SanitiseItemName(WCHAR* name);

// ---- the open item's data (item_stream.cpp) ----
// Opens the core's current item for reading with the reader's password.
ArchiveResult OpenItemStream(ArchiveReader* reader);
// Reads up to `length` bytes; *got receives the count, *ended whether the item's end
// was reached. A failure leaves the item open for CloseItemStream.
ArchiveResult ReadItemStream(ArchiveReader* reader, void* buffer, DWORD length, DWORD* got, bool* ended);
// Closes the item; ArchiveFlationFailed when it was read to its end and its CRC-32 or
// size does not match the directory's.
ArchiveResult CloseItemStream(ArchiveReader* reader);
