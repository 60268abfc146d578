// Opening an archive for reading over a handle, a file or memory; the extraction
// folder; closing the reader.
#include <cstring>
#include <new>

#include "platform/files/files.h"
#include "platform/text/wide_strings.h"
#include "zip/archive_handle.h"
#include "zip/archive_reader.h"
#include "zip/archive_source.h"
#include "zip/file_position.h"

namespace {

// Items are numbered in an int32_t, with -1 kept for "none", while the core counts them in an
// unsigned long; a larger count would turn negative when cast.
constexpr int32_t kLargestItemCount = 0x7FFFFFFF;

// Also takes a half-built reader: each failure path of OpenArchiveWithResult ends here, so the
// core, password and buffers may still be null. The open item is closed before unzClose because
// CloseItemStream still calls into the core. That close keeps the raw buffer and the inflater for
// reuse, so FreeItemStream has to follow it.
void DestroyArchiveReader(ArchiveReader* reader) {
  if (reader->core != nullptr) {
    CloseOpenItem(reader);
    CloseItemStream(reader);
    unzClose(reader->core);
  }
  FreeItemStream(&reader->stream);
  delete[] reader->transfer;
  delete[] reader->password;
  if (reader->holdsTableWrites) platform::ReleaseAttrTableWrites();
  delete reader;
}

ArchiveHandle OpenArchiveWithResult(const void* source, DWORD length, DWORD kind, const char* password,
                                    ArchiveResult* result) {
  ArchiveReader* reader = new (std::nothrow) ArchiveReader{};
  if (reader == nullptr) {
    *result = ArchiveNoMemory;
    return nullptr;
  }
  // Zero is the index of the first item, so the zeroes from the initialisation above would pass
  // for a real item; -1 matches none.
  reader->openItem = -1;
  reader->cachedIndex = -1;
  reader->coreIndex = -1;
  reader->coreAt = -1;
  reader->coreInfoIndex = -1;
  reader->extractFolder[0] = u'\\';
  if (password != nullptr) {
    size_t passwordLength = std::strlen(password);
    reader->password = new (std::nothrow) char[passwordLength + 1];
    if (reader->password == nullptr) {
      DestroyArchiveReader(reader);
      *result = ArchiveNoMemory;
      return nullptr;
    }
    // The extra byte is the terminator: "abc" copies 4 bytes. The reader keeps its own copy
    // because CheckPassword needs it each time an encrypted item is opened.
    std::memcpy(reader->password, password, passwordLength + 1);
  }
  // The position itself is not used; the call only tests whether the handle has one, so that a
  // failure gets its own result code. A null or invalid handle skips the test and goes on to
  // OpenArchiveSource.
  if (kind == ArchiveKindHandle && source != nullptr && source != INVALID_HANDLE_VALUE) {
    uint64_t position = 0;
    if (!GetFilePosition(const_cast<HANDLE>(source), &position)) {
      DestroyArchiveReader(reader);
      *result = ArchiveCannotSeek;
      return nullptr;
    }
  }
  ArchiveSource* opened = nullptr;
  *result = OpenArchiveSource(source, length, kind, &opened);
  if (*result != ArchiveSuccess) {
    DestroyArchiveReader(reader);
    return nullptr;
  }
  if (!FindCentralDirectory(opened, &reader->spans.centralStart, &reader->spans.centralEnd)) {
    // The core does not have the source yet, so it must be closed here; destroying the reader
    // would not reach it.
    CloseArchiveSource(opened);
    DestroyArchiveReader(reader);
    *result = ArchiveCannotOpen;
    return nullptr;
  }
  zlib_filefunc_def functions;
  FillArchiveSourceFunctions(&functions);
  // The core takes the source as its "file name" and closes it when it fails.
  reader->core = unzOpen2(reinterpret_cast<const char*>(opened), &functions);
  // The core owns the source from here on and closes it in unzClose. This pointer is only
  // borrowed, for reads that bypass the core such as ReadRaw, and stays null when the core has
  // already closed the source.
  reader->source = reader->core != nullptr ? opened : nullptr;
  unz_global_info global;
  if (reader->core == nullptr || unzGetGlobalInfo(reader->core, &global) != UNZ_OK ||
      global.number_entry > static_cast<uLong>(kLargestItemCount)) {
    DestroyArchiveReader(reader);
    *result = ArchiveCannotOpen;
    return nullptr;
  }
  reader->itemCount = static_cast<int32_t>(global.number_entry);
  ArchiveHandle archive = ConstructArchiveHandle(ArchiveHandleReading, reader);
  if (archive == nullptr) {
    DestroyArchiveReader(reader);
    *result = ArchiveNoMemory;
  }
  return archive;
}

}  // namespace

// Returns null with the reason in `result` unless the handle passes the check for reading; the
// cast of its object relies on that check.
ArchiveReader* ReaderOf(ArchiveHandle archive, ArchiveResult* result) {
  *result = CheckArchiveHandle(archive, ArchiveHandleReading);
  return *result == ArchiveSuccess ? static_cast<ArchiveReader*>(archive->object) : nullptr;
}

ArchiveHandle OpenArchive(const void* source, DWORD length, DWORD sourceKind, const char* password) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveHandle archive = OpenArchiveWithResult(source, length, sourceKind, password, &result);
  LastReadResult = result;
  return archive;
}

ArchiveHandle OpenArchiveHandle(HANDLE file, const char* password) {
  return OpenArchive(file, 0, ArchiveKindHandle, password);
}

ArchiveHandle OpenArchiveFile(const WCHAR* fileName, const char* password) {
  return OpenArchive(fileName, 0, ArchiveKindFile, password);
}

ArchiveHandle OpenArchiveMemory(const void* block, DWORD length, const char* password) {
  return OpenArchive(block, length, ArchiveKindMemory, password);
}

ArchiveResult SetExtractFolder(ArchiveHandle archive, const WCHAR* folder) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader != nullptr) {
    size_t length = folder != nullptr ? wcslen(folder) : 0;
    bool endsInSeparator = length > 0 && (folder[length - 1] == u'\\' || folder[length - 1] == u'/');
    // Length with the separator but without the terminator: "out" gives 4 and gets a backslash at
    // index 3, "out/" also gives 4 and keeps its own slash.
    size_t stored = length + (endsInSeparator ? 0 : 1);
    // A null or empty folder goes back to the root, as set on opening.
    if (length == 0) {
      reader->extractFolder[0] = u'\\';
      reader->extractFolder[1] = 0;
    } else if (stored > kArchiveNameLength - 1) {
      result = ArchiveBadArguments;  // the folder and its separator must leave room for the terminator
    } else {
      std::memcpy(reader->extractFolder, folder, length * sizeof(WCHAR));
      if (!endsInSeparator) reader->extractFolder[length] = u'\\';
      reader->extractFolder[stored] = 0;
    }
  }
  LastReadResult = result;
  return result;
}

ArchiveResult CloseArchiveReader(ArchiveHandle archive) {
  ArchiveResult result = ArchiveSuccess;
  ArchiveReader* reader = ReaderOf(archive, &result);
  if (reader != nullptr) {
    DestroyArchiveReader(reader);
    DestroyArchiveHandle(archive);
  }
  LastReadResult = result;
  return result;
}
