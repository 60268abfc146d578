// Extracting an item into a file (with its folders), an open handle or, piece by
// piece, a memory buffer.
#include <new>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "platform/text/wide_strings.h"
#include "zip/archive_reader.h"
#include "zip/folder_path.h"

namespace {

bool IsSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

// A name that starts at the root or names a drive is used as it is; any other lands
// under the extraction folder.
bool IsAbsoluteName(const WCHAR* name, size_t length) {
  return length > 0 && (IsSeparator(name[0]) || (length > 1 && name[1] == u':'));
}

bool HasTime(const FILETIME& time) { return time.dwLowDateTime != 0 || time.dwHighDateTime != 0; }

// The item's times, where it has them, on the extracted file.
void SetExtractedTimes(HANDLE file, const ArchiveItemInfo& info) {
  const FILETIME* creation = HasTime(info.creationTime) ? &info.creationTime : nullptr;
  const FILETIME* access = HasTime(info.accessTime) ? &info.accessTime : nullptr;
  const FILETIME* modification = HasTime(info.modificationTime) ? &info.modificationTime : nullptr;
  if (creation || access || modification) SetFileTime(file, creation, access, modification);
}

// Creates the target file (and its folders); INVALID_HANDLE_VALUE with the result on failure.
HANDLE CreateTargetFile(ArchiveReader* reader, const WCHAR* name, ArchiveResult* result) {
  size_t length = wcslen(name);
  size_t folderLength = length;
  while (folderLength > 0 && !IsSeparator(name[folderLength - 1])) --folderLength;
  bool absolute = IsAbsoluteName(name, folderLength);
  const WCHAR* base = absolute ? nullptr : reader->extractFolder;
  size_t baseLength = absolute ? 0 : wcslen(reader->extractFolder);
  *result = ArchiveCannotOpen;
  if (baseLength + length > kArchiveNameLength - 1) return INVALID_HANDLE_VALUE;
  WCHAR full[kArchiveNameLength];
  for (size_t i = 0; i < baseLength; ++i) full[i] = base[i];
  for (size_t i = 0; i < length; ++i) full[baseLength + i] = name[i];
  full[baseLength + length] = 0;
  // Extracted files carry the archive bit only: read-only, hidden or system bits
  // from an archive would stand in the way of the next extraction over them. The
  // folders are made only when the file cannot be: items of one folder follow each
  // other, and looking at every folder of the path for each of them costs more than
  // the file.
  HANDLE file = CreateFileW(full, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    CreateFolderPath(base, name, folderLength);
    file = CreateFileW(full, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_ARCHIVE, nullptr);
  }
  if (file != INVALID_HANDLE_VALUE) *result = ArchiveSuccess;
  return file;
}

// Copies the open item's data into the file and closes the item.
ArchiveResult CopyItemData(ArchiveReader* reader, HANDLE file) {
  ArchiveResult result = ArchiveSuccess;
  for (;;) {
    DWORD got = 0;
    bool ended = false;
    result = ReadItemStream(reader, reader->transfer, kReaderTransferLength, &got, &ended);
    if (result != ArchiveSuccess) break;
    DWORD written = 0;
    if (got > 0 && (!WriteFile(file, reader->transfer, got, &written, nullptr) || written != got)) {
      result = ArchiveWriteFailed;
      break;
    }
    if (ended) break;
  }
  ArchiveResult closed = CloseItemStream(reader);
  return result != ArchiveSuccess ? result : closed;
}

ArchiveResult ExtractToFileOrHandle(ArchiveReader* reader, int32_t index, void* target, DWORD kind) {
  CloseOpenItem(reader);
  if (index < 0 || index >= reader->itemCount) return ArchiveBadArguments;
  if (target == nullptr || target == INVALID_HANDLE_VALUE) return ArchiveBadArguments;
  const WCHAR* name = kind == ArchiveKindFile ? static_cast<const WCHAR*>(target) : nullptr;
  if (name != nullptr && name[0] == 0) return ArchiveBadArguments;
  ArchiveResult result = CheckItemSpan(reader, index);
  if (result != ArchiveSuccess) return result;
  ArchiveItemInfo info;
  result = ReadItemInfo(reader, index, &info);
  if (result != ArchiveSuccess) return result;
  if ((info.attributes & ArchiveAttributeFolder) != 0) {
    if (name == nullptr) return ArchiveSuccess;
    size_t length = wcslen(name);
    const WCHAR* base = IsAbsoluteName(name, length) ? nullptr : reader->extractFolder;
    return CreateFolderPath(base, name, length) ? ArchiveSuccess : ArchiveCannotOpen;
  }
  if (reader->transfer == nullptr) {
    reader->transfer = new (std::nothrow) uint8_t[kReaderTransferLength];
    if (reader->transfer == nullptr) return ArchiveNoMemory;
  }
  // The extracted files' creation times go into their folders' attribute tables when the
  // reader closes, one write per folder rather than one for each file.
  if (!reader->holdsTableWrites) {
    platform::HoldAttrTableWrites();
    reader->holdsTableWrites = true;
  }
  // The item is opened before its target is made, so that a missing or wrong
  // password, or data that cannot be decoded at all, leaves no empty file behind.
  result = OpenItemStream(reader);
  if (result != ArchiveSuccess) return result;
  HANDLE file = name != nullptr ? CreateTargetFile(reader, name, &result) : static_cast<HANDLE>(target);
  if (result != ArchiveSuccess) {
    CloseItemStream(reader);
    return result;
  }
  result = CopyItemData(reader, file);
  if (result == ArchiveSuccess) SetExtractedTimes(file, info);
  if (name != nullptr) CloseHandle(file);
  return result;
}

ArchiveResult ExtractToMemory(ArchiveReader* reader, int32_t index, void* buffer, DWORD length) {
  if (reader->openItem < 0 || index != reader->openItem) {
    CloseOpenItem(reader);
    if (index < 0 || index >= reader->itemCount) return ArchiveBadArguments;
    if (buffer == nullptr || length == 0) return ArchiveBadArguments;
    ArchiveResult result = CheckItemSpan(reader, index);
    if (result == ArchiveSuccess) result = MoveCoreToItem(reader, index);
    if (result == ArchiveSuccess) result = OpenItemStream(reader);
    if (result != ArchiveSuccess) return result;
    reader->openItem = index;
  } else if (buffer == nullptr || length == 0) {
    return ArchiveBadArguments;
  }
  DWORD got = 0;
  bool ended = false;
  ArchiveResult result = ReadItemStream(reader, buffer, length, &got, &ended);
  if (result != ArchiveSuccess || got == 0 || ended) {
    ArchiveResult closed = CloseItemStream(reader);
    reader->openItem = -1;
    if (result != ArchiveSuccess) return result;
    if (ended) return closed;
    return ArchiveFlationFailed;
  }
  return ArchiveMoreData;
}

}  // namespace

ArchiveResult ExtractArchiveItem(ArchiveHandle archive, int32_t index, void* target, DWORD length, DWORD targetKind) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader != nullptr) {
    reader->finding[0] = 0;
    if (targetKind == ArchiveKindHandle || targetKind == ArchiveKindFile)
      result = ExtractToFileOrHandle(reader, index, target, targetKind);
    else if (targetKind == ArchiveKindMemory)
      result = ExtractToMemory(reader, index, target, length);
    else
      result = ArchiveBadArguments;
  }
  LastReadResult = result;
  return result;
}

ArchiveResult ExtractItemToHandle(ArchiveHandle archive, int32_t index, HANDLE file) {
  return ExtractArchiveItem(archive, index, file, 0, ArchiveKindHandle);
}

ArchiveResult ExtractItemToFile(ArchiveHandle archive, int32_t index, const WCHAR* fileName) {
  return ExtractArchiveItem(archive, index, const_cast<WCHAR*>(fileName), 0, ArchiveKindFile);
}

ArchiveResult ExtractItemToMemory(ArchiveHandle archive, int32_t index, void* buffer, DWORD length) {
  return ExtractArchiveItem(archive, index, buffer, length, ArchiveKindMemory);
}

DWORD GetArchiveFinding(ArchiveHandle archive, WCHAR* buffer, DWORD size) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  const WCHAR* finding = reader != nullptr ? reader->finding : u"";
  DWORD length = static_cast<DWORD>(wcslen(finding));
  if (buffer != nullptr && size > 0) {
    DWORD copied = length < size - 1 ? length : size - 1;
    for (DWORD i = 0; i < copied; ++i) buffer[i] = finding[i];
    buffer[copied] = 0;
  }
  return length;
}
