// Item information: moving the unzip core to an item, the stored name made safe, the
// DOS attributes by the archive's host, and the times from the DOS fields or the
// local "UT" field; and the two public queries, by index and by name.
#include <cstring>

#include "platform/text/code_pages.h"
#include "platform/time/time_conversion.h"
#include "zip/archive_reader.h"
#include "zip/zip_records.h"

namespace {

constexpr uint32_t kMaxCoreName = kArchiveNameLength - 1;
constexpr int64_t kFileTimeOf1970 = 116444736000000000LL;
constexpr uint32_t kUnixFolder = 0x40000000;
constexpr uint32_t kUnixOwnerWrite = 0x00800000;

void ClearInfo(ArchiveItemInfo* info) { std::memset(info, 0, sizeof *info); }

FILETIME FileTimeOf(int64_t value) {
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(value);
  time.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return time;
}

// The DOS attribute bits by the archive's host (the high byte of "version made by").
// The code page of a stored name: UTF-8 when the item says so (bit 11 of its flags), or when
// it was made on a Unix host, whose names are the host's own UTF-8 bytes and never the OEM
// code page (Info-ZIP's zip on Linux writes them so, unflagged), as long as they are valid
// UTF-8; the OEM code page otherwise.
UINT StoredNameCodePage(const CoreEntry& core, const char* storedName) {
  if (core.flag & kFlagUtf8Name) return CP_UTF8;
  bool unixHost = ((core.version >> 8) & 0xFF) == 3;
  if (unixHost && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, storedName, -1, nullptr, 0) > 0) return CP_UTF8;
  return CP_OEMCP;
}

DWORD AttributesOf(const CoreEntry& core, const char* storedName) {
  uint32_t host = (core.version >> 8) & 0xFF;
  uint32_t external = core.externalAttributes;
  DWORD attributes = 0;
  if (host == 0 || host == 7 || host == 11 || host == 14) {
    attributes = external & (ArchiveAttributeReadOnly | ArchiveAttributeHidden | ArchiveAttributeSystem |
                             ArchiveAttributeFolder | ArchiveAttributeArchive);
  } else {
    if ((external & kUnixFolder) != 0) attributes |= ArchiveAttributeFolder;
    if ((external & kUnixOwnerWrite) == 0) attributes |= ArchiveAttributeReadOnly;
    attributes |= ArchiveAttributeArchive;
  }
  // A name ending in a separator names a folder whatever its attributes say, so that
  // it is never created as a file without a name.
  size_t length = std::strlen(storedName);
  if (length > 0 && (storedName[length - 1] == '/' || storedName[length - 1] == '\\'))
    attributes |= ArchiveAttributeFolder;
  return attributes;
}

// The DOS date and time, taken as local time, as UTC. False for a date that names no
// day (then no time is set).
bool DosDateTimeToUtc(uint32_t dosDateTime, FILETIME* utc) {
  uint32_t date = dosDateTime >> 16;
  uint32_t time = dosDateTime & 0xFFFF;
  SYSTEMTIME calendar{};
  calendar.wYear = static_cast<WORD>(((date >> 9) & 0x7F) + 1980);
  calendar.wMonth = static_cast<WORD>((date >> 5) & 0xF);
  calendar.wDay = static_cast<WORD>(date & 0x1F);
  calendar.wHour = static_cast<WORD>((time >> 11) & 0x1F);
  calendar.wMinute = static_cast<WORD>((time >> 5) & 0x3F);
  calendar.wSecond = static_cast<WORD>((time & 0x1F) * 2);
  FILETIME local;
  return SystemTimeToFileTime(&calendar, &local) && LocalFileTimeToFileTime(&local, utc);
}

int32_t ReadSigned32(const uint8_t* bytes) {
  return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                              static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
}

// The first "UT" entry of the local extra field carries the times its flags name. A time
// is read only when its four bytes lie inside both the entry and the field.
}  // namespace

LocalTimes ReadLocalTimes(const uint8_t* field, uint32_t fieldLength) {
  LocalTimes times{};
  times.read = true;
  uint32_t position = 0;
  while (position + 4 < fieldLength) {
    uint32_t dataSize = static_cast<uint32_t>(field[position + 2]) | static_cast<uint32_t>(field[position + 3]) << 8;
    if (field[position] != 'U' || field[position + 1] != 'T') {
      position += 4 + dataSize;
      continue;
    }
    uint32_t end = position + 4 + dataSize;
    if (end > fieldLength) end = fieldLength;
    uint8_t flags = field[position + 4];
    uint32_t at = position + 5;
    for (int bit = 0; bit < 3; ++bit) {
      if ((flags & (1 << bit)) == 0) continue;
      if (at + 4 > end) break;
      int64_t seconds = ReadSigned32(field + at);
      times.times[bit] = FileTimeOf(seconds * 10000000 + kFileTimeOf1970);
      times.carried |= static_cast<uint8_t>(1 << bit);
      at += 4;
    }
    break;
  }
  return times;
}

namespace {

// The times the local extra field carries replace the DOS ones.
void ApplyLocalTimes(const LocalTimes& times, ArchiveItemInfo* info) {
  FILETIME* targets[3] = {&info->modificationTime, &info->accessTime, &info->creationTime};
  for (int bit = 0; bit < 3; ++bit)
    if (times.carried & (1 << bit)) *targets[bit] = times.times[bit];
}

// The times the span check kept for item `index`, or null.
const LocalTimes* KeptLocalTimes(const ArchiveReader* reader, int32_t index) {
  if (JudgedDataAt(reader, index) == kDataNotFound) return nullptr;
  const LocalTimes& times = reader->spans.localTimes[static_cast<size_t>(index)];
  return times.read ? &times : nullptr;
}

// The local extra field of the core's current item; opening the item raw makes the
// core check that its local header belongs to the central entry. Once the span check has
// had the core do that, the field is read from the source: it lies just before the data.
ArchiveResult ReadLocalExtraField(ArchiveReader* reader, uint32_t* length) {
  const uint64_t dataAt = JudgedDataAt(reader, reader->coreIndex);
  if (dataAt != kDataNotFound) {
    const uint32_t size = reader->spans.localExtraLength[static_cast<size_t>(reader->coreIndex)];
    *length = 0;
    if (size > kMaxExtraFieldLength) return ArchiveReadFailed;
    if (size > 0 && ReadArchiveSourceAt(reader->source, dataAt - size, reader->extraField, size) != size)
      return ArchiveReadFailed;
    *length = size;
    return ArchiveSuccess;
  }
  int method = 0;
  if (PlaceCoreAtItem(reader) != ArchiveSuccess || unzOpenCurrentFile2(reader->core, &method, nullptr, 1) != UNZ_OK)
    return ArchiveCorrupt;
  ArchiveResult result = ArchiveSuccess;
  int size = unzGetLocalExtrafield(reader->core, nullptr, 0);
  if (size < 0 || size > static_cast<int>(kMaxExtraFieldLength)) {
    result = ArchiveReadFailed;
  } else if (size > 0 && unzGetLocalExtrafield(reader->core, reader->extraField, static_cast<unsigned>(size)) != size) {
    result = ArchiveReadFailed;
  }
  unzCloseCurrentFile(reader->core);
  *length = result == ArchiveSuccess ? static_cast<uint32_t>(size) : 0;
  return result;
}

ArchiveResult DescribeCurrentItem(ArchiveReader* reader, int32_t index, ArchiveItemInfo* info) {
  CoreEntry core;
  char storedName[kMaxCoreName + 1];
  const char* keptName = nullptr;
  if (const CoreEntry* kept = KeptEntryOf(reader, index, &keptName)) {
    core = *kept;
    std::memcpy(storedName, keptName, core.nameLength < kMaxCoreName ? core.nameLength : kMaxCoreName);
  } else {
    unz_file_info read;
    if (PlaceCoreAtItem(reader) != ArchiveSuccess ||
        unzGetCurrentFileInfo(reader->core, &read, storedName, kMaxCoreName, nullptr, 0, nullptr, 0) != UNZ_OK)
      return ArchiveCorrupt;
    core = CoreEntryOf(read);
    if (reader->coreIndex == index) {  // read with its name here; opening it for its data reads it no more
      reader->coreInfo = core;
      reader->coreInfoIndex = index;
    }
  }
  // The core leaves a name that fills the buffer unterminated.
  storedName[core.nameLength < kMaxCoreName ? core.nameLength : kMaxCoreName] = '\0';
  LocalTimes times;
  if (const LocalTimes* kept = KeptLocalTimes(reader, index)) {
    times = *kept;
  } else {
    uint32_t extraLength = 0;
    ArchiveResult result = ReadLocalExtraField(reader, &extraLength);
    if (result != ArchiveSuccess) return result;
    times = ReadLocalTimes(reader->extraField, extraLength);
  }

  info->index = index;
  if (storedName[0] != '\0' &&
      MultiByteToWideChar(StoredNameCodePage(core, storedName), 0, storedName, -1, info->name, kArchiveNameLength) == 0)
    info->name[0] = 0;
  info->name[kArchiveNameLength - 1] = 0;
  SanitiseItemName(info->name);
  info->attributes = AttributesOf(core, storedName);
  info->compressedSize = static_cast<DWORD>(core.compressedSize);
  info->uncompressedSize = static_cast<DWORD>(core.uncompressedSize);
  FILETIME utc;
  if (DosDateTimeToUtc(core.dosDate, &utc))
    info->accessTime = info->creationTime = info->modificationTime = utc;
  ApplyLocalTimes(times, info);
  return ArchiveSuccess;
}

}  // namespace

CoreEntry CoreEntryOf(const unz_file_info& info) {
  CoreEntry entry;
  entry.version = static_cast<uint16_t>(info.version);
  entry.flag = static_cast<uint16_t>(info.flag);
  entry.method = static_cast<uint16_t>(info.compression_method);
  entry.nameLength = static_cast<uint16_t>(info.size_filename);
  entry.dosDate = static_cast<uint32_t>(info.dosDate);
  entry.crc = static_cast<uint32_t>(info.crc);
  entry.externalAttributes = static_cast<uint32_t>(info.external_fa);
  entry.compressedSize = info.compressed_size;
  entry.uncompressedSize = info.uncompressed_size;
  return entry;
}

const CoreEntry* KeptEntryOf(const ArchiveReader* reader, int32_t index, const char** name) {
  const KeptEntries& kept = reader->spans.kept;
  if (index < 0 || static_cast<size_t>(index) >= kept.entries.size()) return nullptr;
  const uint32_t at = kept.nameAt[static_cast<size_t>(index)];
  if (at == kEntryNotKept) return nullptr;
  if (name != nullptr) *name = kept.names.data() + at;
  return &kept.entries[static_cast<size_t>(index)];
}

ArchiveResult CurrentCoreInfo(ArchiveReader* reader, CoreEntry* info) {
  if (reader->coreIndex >= 0) {
    if (const CoreEntry* kept = KeptEntryOf(reader, reader->coreIndex, nullptr)) {
      *info = *kept;
      return ArchiveSuccess;
    }
    if (reader->coreInfoIndex == reader->coreIndex) {
      *info = reader->coreInfo;
      return ArchiveSuccess;
    }
  }
  unz_file_info read;
  if (PlaceCoreAtItem(reader) != ArchiveSuccess ||
      unzGetCurrentFileInfo(reader->core, &read, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ArchiveCorrupt;
  *info = CoreEntryOf(read);
  if (reader->coreIndex >= 0) {
    reader->coreInfo = *info;
    reader->coreInfoIndex = reader->coreIndex;
  }
  return ArchiveSuccess;
}

ArchiveResult PlaceCoreAtItem(ArchiveReader* reader) {
  const int32_t index = reader->coreIndex;
  if (index < 0 || reader->coreAt == index) return ArchiveSuccess;  // not known: the core is where it is
  if (reader->coreAt < 0 || index < reader->coreAt) {
    reader->coreAt = -1;
    if (unzGoToFirstFile(reader->core) != UNZ_OK) return ArchiveCorrupt;
    reader->coreAt = 0;
  }
  while (reader->coreAt < index) {
    if (unzGoToNextFile(reader->core) != UNZ_OK) {
      reader->coreAt = -1;
      return ArchiveCorrupt;
    }
    ++reader->coreAt;
  }
  return ArchiveSuccess;
}

ArchiveResult MoveCoreToItem(ArchiveReader* reader, int32_t index) {
  if (reader->coreIndex == index) return ArchiveSuccess;
  reader->coreIndex = index;
  if (KeptEntryOf(reader, index, nullptr)) return ArchiveSuccess;  // the core goes there when it is asked
  ArchiveResult result = PlaceCoreAtItem(reader);
  if (result != ArchiveSuccess) reader->coreIndex = -1;
  return result;
}

ArchiveResult GetArchiveItemMethod(ArchiveHandle archive, int32_t index, uint16_t* method) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader == nullptr) return result;
  if (index < 0 || index >= reader->itemCount || method == nullptr) return ArchiveBadArguments;
  CloseOpenItem(reader);
  result = MoveCoreToItem(reader, index);
  CoreEntry core;
  if (result == ArchiveSuccess) result = CurrentCoreInfo(reader, &core);
  if (result == ArchiveSuccess) *method = core.method;
  return result;
}

void CloseOpenItem(ArchiveReader* reader) {
  if (reader->openItem < 0) return;
  CloseItemStream(reader);
  reader->openItem = -1;
}

ArchiveResult ReadItemInfo(ArchiveReader* reader, int32_t index, ArchiveItemInfo* info) {
  if (index < -1 || index >= reader->itemCount) return ArchiveBadArguments;
  CloseOpenItem(reader);
  if (index == -1) {
    ClearInfo(info);
    info->index = reader->itemCount;
    return ArchiveSuccess;
  }
  // An item's description needs its central entry and its local header: the walk that
  // judges the spans reads both for every item, once, so it comes first, and the items are
  // then described from what it kept (the extraction would walk them all again otherwise).
  JudgeItemSpans(reader);
  ArchiveResult result = MoveCoreToItem(reader, index);
  if (result != ArchiveSuccess) return result;
  if (reader->cachedIndex == index) {
    *info = reader->cachedInfo;
    return ArchiveSuccess;
  }
  reader->cachedIndex = -1;
  ClearInfo(&reader->cachedInfo);
  result = DescribeCurrentItem(reader, index, &reader->cachedInfo);
  if (result != ArchiveSuccess) return result;
  reader->cachedIndex = index;
  *info = reader->cachedInfo;
  return ArchiveSuccess;
}

ArchiveResult GetArchiveItemInfo(ArchiveHandle archive, int32_t index, ArchiveItemInfo* info) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader != nullptr && info == nullptr) result = ArchiveBadArguments;
  if (reader != nullptr && info != nullptr) {
    info->index = 0;
    info->name[0] = 0;
    info->uncompressedSize = 0;
    result = ReadItemInfo(reader, index, info);
  }
  LastReadResult = result;
  return result;
}

ArchiveResult LocateArchiveItem(ArchiveHandle archive, const WCHAR* name, bool ignoreCase, int32_t* index,
                                ArchiveItemInfo* info) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader == nullptr) {
    LastReadResult = result;
    return result;
  }
  // The name as the archive may store it: in the OEM code page when that holds it, and in
  // UTF-8.
  char storedName[kArchiveNameLength];
  bool found = false;
  for (UINT page : {static_cast<UINT>(CP_OEMCP), static_cast<UINT>(CP_UTF8)}) {
    if (found || name == nullptr || name[0] == 0) break;
    BOOL lost = FALSE;
    int converted = WideCharToMultiByte(page, 0, name, -1, storedName, kArchiveNameLength, nullptr,
                                        page == CP_OEMCP ? &lost : nullptr);
    if (converted <= 0 || lost) continue;
    // The core searches from the first item, and comes back to where it was when it finds none.
    int status = unzLocateFile(reader->core, storedName, ignoreCase ? 2 : 1);
    found = status == UNZ_OK;
    reader->coreIndex = -1;
    unz_file_pos position;
    if (found && unzGetFilePos(reader->core, &position) == UNZ_OK)
      reader->coreIndex = static_cast<int32_t>(position.num_of_file);
    if (found) reader->coreAt = reader->coreIndex;
    found = found && reader->coreIndex >= 0 && reader->coreIndex < reader->itemCount;
  }
  if (!found) {
    if (index != nullptr) *index = -1;
    if (info != nullptr) {
      ClearInfo(info);
      info->index = -1;
    }
    result = name == nullptr ? ArchiveBadArguments : ArchiveNameNotFound;
  } else {
    CloseOpenItem(reader);
    int32_t foundIndex = reader->coreIndex;
    if (index != nullptr) *index = foundIndex;
    result = info != nullptr ? ReadItemInfo(reader, foundIndex, info) : ArchiveSuccess;
  }
  LastReadResult = result;
  return result;
}
