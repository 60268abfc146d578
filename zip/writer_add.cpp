// Adding one item to an archive being written: the name, the method, the input, the
// local header, the (encrypted) data and then either the rewritten local header or a
// data descriptor.
#include <new>

#include "platform/text/code_pages.h"
#include "platform/text/utf.h"
#include "platform/text/wide_strings.h"
#include "zip/archive_writer.h"
#include "zip/zip_records.h"

namespace {

// Gives an archive its items. The add calls differ only in source kind and length and meet in
// AddItem, which stores the name, prepares the writer's single input and lets WriteItem produce
// the records. The entry travels through these steps and joins the writer's list only on success,
// where WriteCentralDirectory later finds it. The writer's written count is the offset of the next
// record, so it has to follow the bytes that reach the output.
constexpr uint64_t kLargestOffset = 0xFFFFFFFFu;

// The item name as stored: "/" separators, a folder's trailing "/", OEM code page when it
// holds the name, UTF-8 otherwise.
// False when it is empty or longer than the records allow.
bool MakeStoredName(const WCHAR* itemName, bool folder, ArchiveEntry* entry) {
  if (itemName == nullptr || itemName[0] == 0) return false;
  size_t length = wcslen(itemName);
  if (length > kMaxStoredNameLength) return false;
  // The two extra places hold an added "/" and the terminating zero. A folder name of exactly
  // kMaxStoredNameLength characters still fits here, and the second length check then refuses it.
  WCHAR name[kMaxStoredNameLength + 2];
  for (size_t i = 0; i < length; ++i) name[i] = itemName[i] == u'\\' ? u'/' : itemName[i];
  if (folder && name[length - 1] != u'/') name[length++] = u'/';
  name[length] = 0;
  if (length > kMaxStoredNameLength) return false;
  BOOL lost = FALSE;
  // A character the code page lacks sets lost, and a result too long for the buffer returns 0.
  // Both lead to the UTF-8 attempt; if that does not fit either, the name is refused.
  int bytes = WideCharToMultiByte(CP_OEMCP, 0, name, static_cast<int>(length), entry->name,
                                  static_cast<int>(kMaxStoredNameLength), nullptr, &lost);
  if (bytes <= 0 || lost) {
    // A name the OEM code page cannot hold (Japanese, an emoji) would come out as '?': it is
    // stored in UTF-8 and flagged so, as other zip tools do; the limit counts its bytes.
    bytes = WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(length), entry->name,
                                static_cast<int>(kMaxStoredNameLength), nullptr, nullptr);
    entry->utf8Name = true;
  }
  if (bytes <= 0) return false;
  entry->name[bytes] = 0;
  entry->nameLength = static_cast<uint32_t>(bytes);
  bool beyondAscii = false;
  for (size_t i = 0; i < length; ++i) beyondAscii = beyondAscii || name[i] > 0x7F;
  // An accented name that the OEM page can hold also gets a UTF-8 copy, because another machine's
  // OEM page may read the same bytes as other letters. If the copy does not fit, its length stays
  // 0 and WriteItem adds no fields for it.
  if (!entry->utf8Name && beyondAscii) {
    int unicode = WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(length), entry->unicodeName,
                                      static_cast<int>(kMaxUnicodeNameLength), nullptr, nullptr);
    entry->unicodeNameLength = unicode > 0 ? static_cast<uint32_t>(unicode) : 0;
  }
  return true;
}

// Finishes the item: the local header written again with the final values where the
// output allows it, a data descriptor otherwise.
ArchiveResult CompleteItemRecords(ArchiveWriter* writer, ArchiveEntry* entry, bool encrypted,
                                  uint32_t announcedCompressedSize) {
  uint8_t record[kMaxRecordLength];
  // An encrypted item keeps its descriptor even on a seekable output. Its check byte comes from
  // the DOS time, which goes with the descriptor flag; without the flag, readers would compare
  // that byte with the CRC.
  if (writer->outputCanSeek && !encrypted) {
    entry->centralFlags = static_cast<uint16_t>(entry->centralFlags & ~kFlagDataDescriptor);
    entry->localFlags = entry->centralFlags;
    if (!MoveArchiveOutput(writer, entry->localHeaderOffset)) {
      if (writer->stickyError == ArchiveSuccess) writer->stickyError = ArchiveCannotSeek;
      return writer->stickyError;
    }
    size_t length = PutLocalHeader(*entry, record);
    // This write replaces bytes that are already counted, so written stays as it is. It is also
    // the offset to return to, just past the item's data.
    bool complete = WriteArchiveOutput(writer, record, static_cast<uint32_t>(length)) == length;
    if (!MoveArchiveOutput(writer, writer->written)) {
      if (writer->stickyError == ArchiveSuccess) writer->stickyError = ArchiveCannotSeek;
      return writer->stickyError;
    }
    return complete ? ArchiveSuccess : ArchiveWriteFailed;
  }
  // The local header can no longer be corrected here, so stored data must have the size it
  // announced. With 100 bytes given and encryption on, 112 were announced; an input that yields
  // only 90 ends at 102 and the item fails.
  if (entry->method == kMethodStored && entry->compressedSize != announcedCompressedSize) return ArchiveMindChanged;
  size_t length = PutDataDescriptor(*entry, record);
  uint32_t done = WriteArchiveOutput(writer, record, static_cast<uint32_t>(length));
  writer->written += done;
  if (done != length) return writer->stickyError != ArchiveSuccess ? writer->stickyError : ArchiveWriteFailed;
  // WriteItem may have added the deflate level bit to centralFlags after the local header went
  // out. The central entry takes the flags of that header so that the two agree.
  entry->centralFlags = entry->localFlags;
  return ArchiveSuccess;
}

// The header, the encryption header and the data of the item; the entry is filled as
// they go. The input is closed on every path.
ArchiveResult WriteItem(ArchiveWriter* writer, ArchiveEntry* entry, bool folder) {
  WriterInput* input = &writer->input;
  bool encrypted = writer->password != nullptr && !folder;
  uint16_t flags = encrypted ? kFlagDataDescriptor | kFlagEncrypted : kFlagDataDescriptor;
  if (entry->utf8Name) flags |= kFlagUtf8Name;
  entry->versionMadeBy = kVersionMadeBy;
  entry->versionNeeded = kVersionNeeded;
  entry->localFlags = entry->centralFlags = flags;
  entry->dosDateTime = input->dosDateTime;
  entry->externalAttributes = input->externalAttributes;
  entry->crc = 0;
  bool sizeGiven = input->anticipatedSize >= 0;
  entry->uncompressedSize = sizeGiven ? static_cast<uint32_t>(input->anticipatedSize) : 0xFFFFFFFFu;
  entry->compressedSize = 0;
  if (entry->method == kMethodStored && sizeGiven)
    entry->compressedSize = static_cast<uint32_t>(input->anticipatedSize) + (encrypted ? kEncryptionHeaderLength : 0);
  uint32_t announcedCompressedSize = entry->compressedSize;
  entry->localExtraLength = kLocalExtraLength;
  entry->centralExtraLength = kCentralExtraLength;
  entry->localHeaderOffset = static_cast<uint32_t>(writer->written);
  PutLocalTimeField(entry->localExtra, input->modificationTime, input->accessTime, input->creationTime);
  PutCentralTimeField(entry->centralExtra, input->modificationTime);
  if (entry->unicodeNameLength) AppendUnicodePathFields(entry);

  uint8_t record[kMaxRecordLength];
  size_t length = PutLocalHeader(*entry, record);
  uint32_t done = WriteArchiveOutput(writer, record, static_cast<uint32_t>(length));
  writer->written += done;
  ArchiveResult result = ArchiveSuccess;
  if (writer->stickyError != ArchiveSuccess) result = writer->stickyError;
  else if (done != length) result = ArchiveWriteFailed;
  if (result == ArchiveSuccess && encrypted) {
    done = WriteEncryptionHeader(writer, entry->dosDateTime);
    writer->written += done;
    if (writer->stickyError != ArchiveSuccess) result = writer->stickyError;
    else if (done != kEncryptionHeaderLength) result = ArchiveWriteFailed;
  }
  if (result == ArchiveSuccess && !folder)
    result = entry->method == kMethodDeflated ? WriteDeflatedData(writer) : WriteStoredData(writer);
  // Encryption covers only the encryption header and the data. Left on, it would also scramble the
  // descriptor and the next local header.
  writer->encrypting = false;
  CloseWriterInput(writer);
  // The data functions count their output in the input's compressedSize, which closing the input
  // leaves alone. It is added on failure too, so that written covers partial data already put out.
  writer->written += input->compressedSize;
  if (writer->stickyError != ArchiveSuccess) return writer->stickyError;
  if (result != ArchiveSuccess) return result;

  entry->crc = input->crc;
  // PassToOutput does not count the encryption header, but the zip format includes it in the
  // compressed size: 500 bytes of data become 512.
  entry->compressedSize = static_cast<uint32_t>(input->compressedSize) + (encrypted ? kEncryptionHeaderLength : 0);
  entry->uncompressedSize = static_cast<uint32_t>(input->bytesRead);
  if (entry->method == kMethodDeflated) entry->centralFlags |= kFlagMaximumDeflate;
  result = CompleteItemRecords(writer, entry, encrypted, announcedCompressedSize);
  if (writer->stickyError != ArchiveSuccess) return writer->stickyError;
  return result;
}

ArchiveResult AddItem(ArchiveWriter* writer, const WCHAR* itemName, const void* source, DWORD length,
                      DWORD kind) {
  if (writer->stickyError != ArchiveSuccess) return ArchivePreviousError;
  if (writer->centralDirectoryWritten) return ArchiveAlreadyEnded;
  if (kind < ArchiveKindHandle || kind > ArchiveKindFolder) return ArchiveBadArguments;
  // The end record counts items in 16 bits and every offset is 32-bit.
  if (writer->entryCount >= kMaxArchiveItems || writer->written > kLargestOffset) return ArchiveBadArguments;
  bool folder = kind == ArchiveKindFolder;
  ArchiveEntry* entry = new (std::nothrow) ArchiveEntry{};
  if (entry == nullptr) return ArchiveNoMemory;
  if (!MakeStoredName(itemName, folder, entry)) {
    delete entry;
    return ArchiveBadArguments;
  }
  entry->method = folder || IsStoredSuffix(itemName) ? kMethodStored : kMethodDeflated;
  ArchiveResult result = SetUpWriterInput(writer, source, length, kind);
  if (result == ArchiveSuccess) result = WriteItem(writer, entry, folder);
  // A failed item is left out of the list and so of the central directory. Bytes it already put
  // out stay in the output and remain counted in written.
  if (result != ArchiveSuccess) {
    delete entry;
    return result;
  }
  if (writer->lastEntry != nullptr)
    writer->lastEntry->next = entry;
  else
    writer->firstEntry = entry;
  writer->lastEntry = entry;
  ++writer->entryCount;
  return ArchiveSuccess;
}

}  // namespace

// Tells whether a name suggests data that is already compressed, so that deflating is hardly worth
// it. Only the last dot counts, and case does not: "backup.tar.GZ" gives ".GZ" and is stored,
// "photo.zip.txt" is deflated. The name must not be null.
bool IsStoredSuffix(const WCHAR* name) {
  static const char16_t* const kStoredSuffixes[] = {u".Z", u".zip", u".zoo", u".arc", u".lzh", u".arj", u".gz", u".tgz"};
  const WCHAR* dot = wcsrchr(name, u'.');
  if (dot == nullptr) return false;
  for (const char16_t* suffix : kStoredSuffixes)
    if (platform::EqualsNoCase(dot, suffix)) return true;
  return false;
}

ArchiveResult AddArchiveItem(ArchiveHandle archive, const WCHAR* itemName, const void* source, DWORD length,
                             DWORD sourceKind) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveWriter* writer = WriterOf(archive, &result);
  if (writer != nullptr) result = AddItem(writer, itemName, source, length, sourceKind);
  LastWriteResult = result;
  return result;
}

ArchiveResult AddFileToArchive(ArchiveHandle archive, const WCHAR* itemName, const WCHAR* fileName) {
  return AddArchiveItem(archive, itemName, fileName, 0, ArchiveKindFile);
}

ArchiveResult AddMemoryToArchive(ArchiveHandle archive, const WCHAR* itemName, const void* block, DWORD length) {
  return AddArchiveItem(archive, itemName, block, length, ArchiveKindMemory);
}

ArchiveResult AddStreamToArchive(ArchiveHandle archive, const WCHAR* itemName, HANDLE file) {
  return AddArchiveItem(archive, itemName, file, 0, ArchiveKindHandle);
}

// The length matters only for an input that cannot seek, where it sets the announced size; a
// seekable file is taken whole from its start.
ArchiveResult AddHandleToArchive(ArchiveHandle archive, const WCHAR* itemName, HANDLE file, DWORD length) {
  return AddArchiveItem(archive, itemName, file, length, ArchiveKindHandle);
}

ArchiveResult AddFolderToArchive(ArchiveHandle archive, const WCHAR* itemName) {
  return AddArchiveItem(archive, itemName, nullptr, 0, ArchiveKindFolder);
}
