// Archive sources and the read, seek, tell, error and close functions through which
// the unzip core reads an archive.
#include "zip/archive_source.h"

#include <cstring>
#include <new>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "zip/archive.h"
#include "zip/file_position.h"

namespace {

// Gives the unzip core one view of an archive, whether it lies in a file handle or in memory.
// OpenArchiveSource makes the source, FillArchiveSourceFunctions hands the core its callbacks, and
// each callback gets the source back as its stream. All reads and seeks share `position`; for a
// handle, `handleAt` tracks separately where the file really is, so the file is moved only when a
// read needs it. FindCentralDirectory and ReadArchiveSourceAt go through the same callbacks and so
// move the shared position too. Closing the core's stream frees the source, after which its
// pointer must not be used.
constexpr long kSeekBadOrigin = 19;
constexpr long kSeekUnseekable = 29;

voidpf ZCALLBACK OpenSource(voidpf, const char* name, int) {
  return const_cast<char*>(name);  // the "name" is the source
}

// Reads from the handle at the source's position into `to`, moving the handle there first
// when it is elsewhere; the bytes read, 0 at the end, -1 on a failure.
int64_t ReadHandleAt(ArchiveSource* source, void* to, uint32_t wanted) {
  // A handle that cannot seek passes only while reads follow each other without a gap; otherwise
  // the read fails instead of giving bytes from the wrong place.
  if (source->handleAt != source->position) {
    if (!source->canSeek ||
        !SetFilePosition(source->file, source->startOffset + source->position))
      return -1;
    source->handleAt = source->position;
  }
  DWORD done = 0;
  if (!ReadFile(source->file, to, wanted, &done, nullptr)) return -1;
  // Only `handleAt` advances here. The caller moves `position` itself, because a buffer fill may
  // read from an earlier offset than the one wanted.
  source->handleAt += done;
  return done;
}

// Each round serves what a buffer holds at the position, or else reads the handle once, into a
// buffer or straight to the caller. A request may therefore be pieced together from several
// sources, and a short count means the end or a failure.
uLong ReadBufferedHandle(ArchiveSource* source, uint8_t* out, uLong size) {
  uLong copied = 0;
  while (copied < size) {
    bool served = false;
    for (int b = 0; b < kArchiveSourceBuffers && !served; ++b) {
      ArchiveSourceBuffer& buffer = source->buffers[b];
      const uint64_t end = buffer.at + buffer.fill;
      // A buffer whose last fill failed has fill 0, so its range is empty and its old bytes are
      // never served.
      if (buffer.bytes == nullptr || source->position < buffer.at || source->position >= end) continue;
      const uint64_t available = end - source->position;
      const uLong part = static_cast<uLong>(available < size - copied ? available : size - copied);
      std::memcpy(out + copied, buffer.bytes + (source->position - buffer.at), part);
      source->position += part;
      copied += part;
      source->lastBuffer = b;
      served = true;
    }
    if (served) continue;
    const uLong left = size - copied;
    int64_t got = 0;
    // The choice goes by what is still missing, not by the whole request. Of 50000 bytes with
    // 10000 buffered, the other 40000 are read directly; with 20000 buffered, the other 30000 go
    // through a buffer. One direct read is capped at 0x40000000 bytes and the loop fetches the
    // rest.
    if (left >= kArchiveSourceBufferLength) {
      // A large read (an item's data) goes straight to the caller.
      got = ReadHandleAt(source, out + copied, left > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(left));
      if (got > 0) {
        source->position += static_cast<uint64_t>(got);
        copied += static_cast<uLong>(got);
      }
    } else {
      // With two buffers this picks the one not used last, so a jump to another part of the
      // archive leaves the most recent block in place.
      const int b = (source->lastBuffer + 1) % kArchiveSourceBuffers;
      ArchiveSourceBuffer& buffer = source->buffers[b];
      if (buffer.bytes == nullptr) buffer.bytes = new (std::nothrow) uint8_t[kArchiveSourceBufferLength];
      if (buffer.bytes == nullptr) {
        // Running out of memory is recorded as a read error, so that the core does not take the
        // short count for the end of the archive.
        source->readError = true;
        break;
      }
      // A seekable handle is read in whole aligned blocks, so that the core's search for the
      // end records, which steps back from the end a kilobyte at a time, reads each block once.
      const uint64_t wantedAt = source->position;
      // For position 70000 the block starts at 65536, and the wanted byte is then at index 4464 of
      // the buffer. A handle that cannot seek must start at the wanted byte, as it cannot step
      // back.
      const uint64_t at = source->canSeek ? wantedAt - wantedAt % kArchiveSourceBufferLength : wantedAt;
      // ReadHandleAt reads from `position`, so this is set to the block's start for the fill and
      // put back right after, before the next round serves the wanted bytes.
      source->position = at;
      got = ReadHandleAt(source, buffer.bytes, kArchiveSourceBufferLength);
      source->position = wantedAt;
      buffer.at = at;
      buffer.fill = got > 0 ? static_cast<uint32_t>(got) : 0;
      source->lastBuffer = b;
      // Without this the loop would never end: the block holds bytes, but none at the wanted
      // position, so each round would fill it again.
      if (got > 0 && at + buffer.fill <= wantedAt) got = 0;  // the handle ends before the bytes wanted
    }
    if (got < 0) source->readError = true;
    // Bytes copied before the failure or the end are still returned; a failure is reported apart
    // from them, through `readError`.
    if (got <= 0) break;
  }
  return copied;
}

uLong ZCALLBACK ReadSource(voidpf, voidpf stream, void* buffer, uLong size) {
  ArchiveSource* source = static_cast<ArchiveSource*>(stream);
  if (size == 0) return 0;
  if (source->isHandle) {
    // The usual read, a few header bytes inside the buffer used last, without the search.
    const ArchiveSourceBuffer& last = source->buffers[source->lastBuffer];
    // The whole request must lie in the buffer, or the slower path takes it. The position is
    // compared with `at` first because the unsigned subtraction after it would wrap for an earlier
    // position.
    if (last.bytes != nullptr && source->position >= last.at && source->position - last.at + size <= last.fill) {
      const uint8_t* from = last.bytes + (source->position - last.at);
      if (size == 1)
        *static_cast<uint8_t*>(buffer) = *from;
      else
        std::memcpy(buffer, from, size);
      source->position += size;
      return size;
    }
    return ReadBufferedHandle(source, static_cast<uint8_t*>(buffer), size);
  }
  // A seek may have left the position past the end, where the subtraction below would wrap.
  if (source->position >= source->length) return 0;
  uint64_t left = source->length - source->position;
  uint64_t done = left < size ? left : size;
  std::memcpy(buffer, source->block + source->position, done);
  source->position += done;
  return static_cast<uLong>(done);
}

// Archives are only read through this source; taking 0 bytes makes any write count as failed.
uLong ZCALLBACK WriteSource(voidpf, voidpf, const void*, uLong) { return 0; }

long ZCALLBACK TellSource(voidpf, voidpf stream) {
  ArchiveSource* source = static_cast<ArchiveSource*>(stream);
  if (source->isHandle && !source->canSeek) return 0;
  return static_cast<long>(source->position);
}

long ZCALLBACK SeekSource(voidpf, voidpf stream, uLong offset, int origin) {
  ArchiveSource* source = static_cast<ArchiveSource*>(stream);
  int64_t distance = static_cast<int64_t>(offset);
  if (source->isHandle && !source->canSeek) return kSeekUnseekable;
  int64_t position = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      position = distance;
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      position = static_cast<int64_t>(source->position) + distance;
      break;
    case ZLIB_FILEFUNC_SEEK_END:
      if (source->isHandle) {
        // The end is the file's: the handle moves there, and its position is the new one.
        uint64_t moved = 0;
        // The file's length is not stored, so the end is found by moving the real handle. With the
        // archive starting at 512 in a file of 10512 bytes, a distance of 0 gives 10512, which is
        // archive offset 10000. `handleAt` must record the move, or the next read would trust a
        // stale place.
        if (!MoveFilePosition(source->file, distance, FILE_END, &moved) || moved < source->startOffset) return -1;
        source->handleAt = moved - source->startOffset;
        position = static_cast<int64_t>(source->handleAt);
      } else {
        position = static_cast<int64_t>(source->length) + distance;
      }
      break;
    default:
      return kSeekBadOrigin;
  }
  // A target before the archive's start is refused and leaves `position` as it was.
  if (position < 0) return -1;
  source->position = static_cast<uint64_t>(position);  // past the end is allowed; reads there give nothing
  return 0;
}

int ZCALLBACK CloseSource(voidpf, voidpf stream) {
  CloseArchiveSource(static_cast<ArchiveSource*>(stream));
  return 0;
}

int ZCALLBACK TestSourceError(voidpf, voidpf stream) {
  ArchiveSource* source = static_cast<ArchiveSource*>(stream);
  // Only a handle can report an error; a memory block just runs out of bytes.
  return source->isHandle && source->readError ? 1 : 0;
}

}  // namespace

namespace {

uint64_t ReadLittleEndian(const uint8_t* bytes, int count) {
  uint64_t value = 0;
  // Goes from the last byte to the first, so the highest byte is shifted furthest: 34 12 (hex)
  // with count 2 gives 0x1234. At most 8 bytes fit the value.
  for (int i = count; i-- > 0;) value = value << 8 | bytes[i];
  return value;
}

// The central directory's first byte as the core finds it: the directory's size back from
// the zip64 end record that a locator just before the end record names (when it is one),
// else from the end record.
uint64_t CentralDirectoryStart(ArchiveSource* source, const uint8_t* tail, uint64_t tailStart, uint64_t at) {
  constexpr uint64_t kLocatorLength = 20;
  constexpr uint64_t kZip64EndLength = 56;
  uint64_t endRecord = tailStart + at;
  // The locator is looked for only when the tail holds 20 bytes before the end record; otherwise
  // the pointer would fall in front of the buffer.
  if (at >= kLocatorLength) {
    const uint8_t* locator = tail + at - kLocatorLength;
    if (ReadLittleEndian(locator, 4) == 0x07064B50) {
      uint64_t zip64End = ReadLittleEndian(locator + 8, 8);
      uint8_t record[kZip64EndLength];
      // Each step must succeed, from a seekable offset to a whole record with its signature; if
      // one fails, the plain end record below is used. The record goes to its own buffer, so
      // `tail` stays intact.
      if (zip64End <= 0x7FFFFFFF && SeekSource(nullptr, source, static_cast<uLong>(zip64End), ZLIB_FILEFUNC_SEEK_SET) == 0 &&
          ReadSource(nullptr, source, record, kZip64EndLength) == kZip64EndLength &&
          ReadLittleEndian(record, 4) == 0x06064B50) {
        uint64_t size = ReadLittleEndian(record + 40, 8);
        return size <= zip64End ? zip64End - size : 0;
      }
    }
  }
  // The directory is taken to end where the end record begins: with that record at 1000 and a size
  // of 300 it starts at 700. A size larger than the space before the record gives 0 instead of
  // wrapping.
  uint64_t size = ReadLittleEndian(tail + at + 12, 4);
  return size <= endRecord ? endRecord - size : 0;
}

}  // namespace

uLong ReadArchiveSourceAt(ArchiveSource* source, uint64_t at, void* buffer, uLong size) {
  // A failed seek gives 0, which the caller cannot tell from an offset at the end.
  if (SeekSource(nullptr, source, static_cast<uLong>(at), ZLIB_FILEFUNC_SEEK_SET) != 0) return 0;
  return ReadSource(nullptr, source, buffer, size);
}

bool FindCentralDirectory(ArchiveSource* source, uint64_t* start, uint64_t* end) {
  constexpr uint64_t kEndRecordLength = 22;
  // The comment after the end record has a 16-bit length, so the record starts at most 65535 + 22
  // = 65557 bytes before the end.
  constexpr uint64_t kLongestSearch = 0xFFFF + kEndRecordLength;
  // A source that cannot seek fails here, so it gets false and neither output is set.
  if (SeekSource(nullptr, source, 0, ZLIB_FILEFUNC_SEEK_END) != 0) return false;
  long last = TellSource(nullptr, source);
  if (last < static_cast<long>(kEndRecordLength)) return false;
  uint64_t size = static_cast<uint64_t>(last);
  uint64_t searched = size < kLongestSearch ? size : kLongestSearch;
  uint8_t* tail = new (std::nothrow) uint8_t[searched];
  if (tail == nullptr) return false;
  bool whole = false;
  uint64_t tailStart = size - searched;
  if (SeekSource(nullptr, source, static_cast<uLong>(tailStart), ZLIB_FILEFUNC_SEEK_SET) == 0 &&
      ReadSource(nullptr, source, tail, searched) == searched) {
    // The last signature is the core's end record too.
    for (uint64_t i = searched - 4 + 1; i-- > 0;) {
      if (tail[i] == 0x50 && tail[i + 1] == 0x4B && tail[i + 2] == 0x05 && tail[i + 3] == 0x06) {
        whole = i + kEndRecordLength <= searched;
        if (whole) {
          // The comment's length is at offset 20 of the record. A length that reaches past the
          // source is cut to the source's end.
          uint64_t commentEnd = tailStart + i + kEndRecordLength + ReadLittleEndian(tail + i + 20, 2);
          *end = commentEnd < size ? commentEnd : size;
          *start = CentralDirectoryStart(source, tail, tailStart, i);
        }
        break;
      }
    }
  }
  delete[] tail;
  return whole;
}

ArchiveResult OpenArchiveSource(const void* source, DWORD length, DWORD kind, ArchiveSource** opened) {
  *opened = nullptr;
  if (kind != ArchiveKindHandle && kind != ArchiveKindFile && kind != ArchiveKindMemory) return ArchiveBadArguments;
  if (source == nullptr) return ArchiveBadArguments;
  HANDLE file = nullptr;
  if (kind == ArchiveKindFile) {
    const WCHAR* fileName = static_cast<const WCHAR*>(source);
    if (fileName[0] == 0) return ArchiveBadArguments;
    file = CreateFileW(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) return ArchiveCannotOpen;
  } else if (kind == ArchiveKindHandle) {
    // For this kind the `source` argument is itself the handle, not a pointer to one.
    file = const_cast<HANDLE>(source);
    if (file == INVALID_HANDLE_VALUE) return ArchiveBadArguments;
  }
  // Value initialisation matters: null buffers are made on demand, and `handleAt` equal to
  // `position` lets the first read go ahead without moving the handle.
  ArchiveSource* created = new (std::nothrow) ArchiveSource{};
  if (created == nullptr) {
    // Only a file opened above is closed; a handle passed in stays the caller's.
    if (kind == ArchiveKindFile) CloseHandle(file);
    return ArchiveNoMemory;
  }
  if (kind == ArchiveKindMemory) {
    // The block is not copied, so the caller must keep it alive and unchanged until the source is
    // closed.
    created->block = static_cast<const uint8_t*>(source);
    created->length = length;
    created->canSeek = true;
  } else {
    created->isHandle = true;
    created->ownsHandle = kind == ArchiveKindFile;
    created->file = file;
    // Whether the position can be read decides if the handle counts as seekable. An archive may
    // begin in the middle of a file: the handle's place now becomes offset 0.
    created->canSeek = GetFilePosition(file, &created->startOffset);
  }
  *opened = created;
  return ArchiveSuccess;
}

void CloseArchiveSource(ArchiveSource* source) {
  if (source == nullptr) return;
  // A handle given by the caller stays open, and a memory block is not freed.
  if (source->ownsHandle) CloseHandle(source->file);
  for (ArchiveSourceBuffer& buffer : source->buffers) delete[] buffer.bytes;
  delete source;
}

void FillArchiveSourceFunctions(zlib_filefunc_def* functions) {
  functions->zopen_file = OpenSource;
  functions->zread_file = ReadSource;
  functions->zwrite_file = WriteSource;
  functions->ztell_file = TellSource;
  functions->zseek_file = SeekSource;
  functions->zclose_file = CloseSource;
  functions->zerror_file = TestSourceError;
  // The callbacks ignore this argument, as everything they need is in the stream.
  functions->opaque = nullptr;
}
