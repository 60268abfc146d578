// The data of the item open in the unzip core. Every item is taken raw from the core (the
// core of this system is built without decryption): an encrypted item's 12-byte header is
// decrypted and its check byte compared here, its data decrypted; deflated data is
// inflated by zlib. Nothing is delivered past the size the central directory declares:
// data that would run on beyond it stops the item with the flation code, and at the end
// the CRC-32 and the size are checked against the directory's.
#include <new>

#include <zlib.h>

#include "platform/text/format.h"
#include "zip/archive_reader.h"

namespace {

constexpr uint16_t kFlagEncrypted = 0x1;
constexpr uint16_t kFlagDataDescriptor = 0x8;
constexpr uint32_t kEncryptionHeaderLength = 12;
constexpr DWORD kLargestZlibRun = 0x40000000;  // zlib counts a run in an unsigned int

// Ready for the next item; the raw buffer and the inflater are kept for it.
void ResetStream(ItemStream* stream) {
  uint8_t* raw = stream->raw;
  z_stream_s* inflater = stream->inflater;
  *stream = ItemStream{};
  stream->raw = raw;
  stream->inflater = inflater;
}

// Reads `length` raw bytes of the open item (decrypting them in place); false when the
// source fails or has fewer bytes than the item still has. They are read from the source
// where the core found them, not through the core, which copies them byte by byte and
// works out a CRC-32 of the raw bytes that nothing checks.
bool ReadRaw(ArchiveReader* reader, uint8_t* buffer, uint32_t length) {
  if (ReadArchiveSourceAt(reader->source, reader->stream.rawAt, buffer, length) != length) return false;
  reader->stream.rawAt += length;
  if (reader->stream.decrypting)
    for (uint32_t i = 0; i < length; ++i) buffer[i] = DecryptTraditionalByte(&reader->stream.keys, buffer[i]);
  reader->stream.rawLeft -= length;
  return true;
}

ArchiveResult CheckPassword(ArchiveReader* reader, const CoreEntry& info) {
  ItemStream* stream = &reader->stream;
  if (reader->password == nullptr) return ArchivePasswordRequired;
  if (info.compressedSize < kEncryptionHeaderLength) return ArchiveFlationFailed;
  stream->decrypting = true;
  InitTraditionalKeys(&stream->keys, reader->password);
  uint8_t header[kEncryptionHeaderLength];
  if (!ReadRaw(reader, header, kEncryptionHeaderLength)) return ArchiveFlationFailed;
  // With a data descriptor the writer did not know the CRC-32 yet and used the DOS time.
  uint8_t check = (info.flag & kFlagDataDescriptor) != 0 ? static_cast<uint8_t>(info.dosDate >> 8)
                                                         : static_cast<uint8_t>(info.crc >> 24);
  return header[kEncryptionHeaderLength - 1] == check ? ArchiveSuccess : ArchivePasswordRequired;
}

ArchiveResult PrepareInflater(ItemStream* stream) {
  if (stream->inflater == nullptr) {
    z_stream* inflater = new (std::nothrow) z_stream{};
    if (inflater == nullptr) return ArchiveNoMemory;
    if (inflateInit2(inflater, -MAX_WBITS) != Z_OK) {
      delete inflater;
      return ArchiveFlationFailed;
    }
    stream->inflater = inflater;
  } else if (inflateReset(stream->inflater) != Z_OK) {
    return ArchiveFlationFailed;
  }
  stream->inflater->next_in = nullptr;
  stream->inflater->avail_in = 0;
  return ArchiveSuccess;
}

void CountProduced(ItemStream* stream, const uint8_t* data, uint64_t length) {
  stream->crc = static_cast<uint32_t>(crc32(stream->crc, data, static_cast<uInt>(length)));
  stream->produced += length;
}

// The declared size is reached: the item ends, unless its data would give more.
ArchiveResult EndAtDeclaredSize(ArchiveReader* reader, uint64_t extra) {
  if (extra != 0) {
    _snwprintf(reader->finding, kArchiveFindingLength, u"the data run on past the declared size of %llu bytes",
               static_cast<unsigned long long>(reader->stream.expectedSize));
    return ArchiveFlationFailed;
  }
  reader->stream.ended = true;
  return ArchiveSuccess;
}

ArchiveResult ReadStored(ArchiveReader* reader, uint8_t* out, DWORD length, DWORD* got) {
  ItemStream* stream = &reader->stream;
  while (*got < length && stream->produced < stream->expectedSize) {
    uint64_t want = length - *got;
    if (want > stream->expectedSize - stream->produced) want = stream->expectedSize - stream->produced;
    if (want > stream->rawLeft) want = stream->rawLeft;
    if (want > kLargestZlibRun) want = kLargestZlibRun;
    // Fewer stored bytes than declared: the data ended before the item did.
    if (want == 0 || !ReadRaw(reader, out + *got, static_cast<uint32_t>(want))) return ArchiveFlationFailed;
    CountProduced(stream, out + *got, want);
    *got += static_cast<DWORD>(want);
  }
  if (stream->produced < stream->expectedSize) return ArchiveSuccess;
  return EndAtDeclaredSize(reader, stream->rawLeft);
}

// Gives the inflater more raw data when it has none; false when the core fails.
bool FeedInflater(ArchiveReader* reader) {
  ItemStream* stream = &reader->stream;
  z_stream* inflater = stream->inflater;
  if (inflater->avail_in != 0 || stream->rawLeft == 0) return true;
  uint32_t want = stream->rawLeft < kReaderTransferLength ? static_cast<uint32_t>(stream->rawLeft)
                                                           : kReaderTransferLength;
  if (!ReadRaw(reader, stream->raw, want)) return false;
  inflater->next_in = stream->raw;
  inflater->avail_in = want;
  return true;
}

// At the declared size: whether the deflated data end there. A stream that would give
// even one byte more runs past it; one that ends, or whose data simply run out, ends.
ArchiveResult ProbeBeyondDeclaredSize(ArchiveReader* reader) {
  z_stream* inflater = reader->stream.inflater;
  for (;;) {
    if (!FeedInflater(reader)) return ArchiveFlationFailed;
    uint8_t probe = 0;
    inflater->next_out = &probe;
    inflater->avail_out = 1;
    int status = inflate(inflater, Z_SYNC_FLUSH);
    if (inflater->avail_out == 0) return EndAtDeclaredSize(reader, 1);
    if (status == Z_STREAM_END) return EndAtDeclaredSize(reader, 0);
    if (status == Z_BUF_ERROR && reader->stream.rawLeft == 0) return EndAtDeclaredSize(reader, 0);
    if (status != Z_OK && status != Z_BUF_ERROR) return ArchiveFlationFailed;
  }
}

ArchiveResult ReadDeflated(ArchiveReader* reader, uint8_t* out, DWORD length, DWORD* got) {
  ItemStream* stream = &reader->stream;
  z_stream* inflater = stream->inflater;
  while (*got < length && !stream->ended) {
    if (stream->produced >= stream->expectedSize) return ProbeBeyondDeclaredSize(reader);
    if (!FeedInflater(reader)) return ArchiveFlationFailed;
    uint64_t room = length - *got;
    if (room > stream->expectedSize - stream->produced) room = stream->expectedSize - stream->produced;
    if (room > kLargestZlibRun) room = kLargestZlibRun;
    inflater->next_out = out + *got;
    inflater->avail_out = static_cast<uInt>(room);
    int status = inflate(inflater, Z_SYNC_FLUSH);
    uint64_t made = room - inflater->avail_out;
    CountProduced(stream, out + *got, made);
    *got += static_cast<DWORD>(made);
    if (status == Z_STREAM_END) {
      stream->ended = true;
    } else if (status == Z_BUF_ERROR) {
      // No progress possible: the compressed data ran out before the stream ended.
      if (made == 0) return ArchiveFlationFailed;
    } else if (status != Z_OK) {
      return ArchiveFlationFailed;
    }
  }
  if (!stream->ended && stream->produced >= stream->expectedSize) return ProbeBeyondDeclaredSize(reader);
  return ArchiveSuccess;
}

}  // namespace

ArchiveResult OpenItemStream(ArchiveReader* reader) {
  ItemStream* stream = &reader->stream;
  ResetStream(stream);
  CoreEntry info;
  if (CurrentCoreInfo(reader, &info) != ArchiveSuccess) return ArchiveCorrupt;
  // Nothing here decodes another method (the core would hand such data out raw).
  if (info.method != 0 && info.method != Z_DEFLATED) return ArchiveFlationFailed;
  if ((info.flag & kFlagEncrypted) != 0 && reader->password == nullptr) return ArchivePasswordRequired;
  if (stream->raw == nullptr) {
    stream->raw = new (std::nothrow) uint8_t[kReaderTransferLength];
    if (stream->raw == nullptr) return ArchiveNoMemory;
  }
  // Where the span check found the data, the core accepted the local header then: it is not
  // opened again, as the raw data are read from the source here.
  const uint64_t judged = JudgedDataAt(reader, reader->coreIndex);
  int method = 0;
  if (judged == kDataNotFound && (PlaceCoreAtItem(reader) != ArchiveSuccess ||
                                  unzOpenCurrentFile2(reader->core, &method, nullptr, 1) != UNZ_OK))
    return ArchiveFlationFailed;
  stream->open = true;
  stream->method = info.method;
  stream->rawLeft = info.compressedSize;
  stream->rawAt = judged != kDataNotFound ? judged : unzGetCurrentFileZStreamPos64(reader->core);
  stream->expectedCrc = info.crc;
  stream->expectedSize = info.uncompressedSize;
  stream->crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  ArchiveResult result = (info.flag & kFlagEncrypted) != 0 ? CheckPassword(reader, info) : ArchiveSuccess;
  if (result == ArchiveSuccess && stream->method == Z_DEFLATED) result = PrepareInflater(stream);
  if (result != ArchiveSuccess) {
    unzCloseCurrentFile(reader->core);
    ResetStream(stream);
  }
  return result;
}

ArchiveResult ReadItemStream(ArchiveReader* reader, void* buffer, DWORD length, DWORD* got, bool* ended) {
  ItemStream* stream = &reader->stream;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  *got = 0;
  *ended = false;
  if (!stream->open) return ArchiveNotInitialised;
  ArchiveResult result = stream->method == Z_DEFLATED ? ReadDeflated(reader, out, length, got)
                                                      : ReadStored(reader, out, length, got);
  *ended = stream->ended;
  return result;
}

ArchiveResult CloseItemStream(ArchiveReader* reader) {
  ItemStream* stream = &reader->stream;
  if (!stream->open) return ArchiveSuccess;
  unzCloseCurrentFile(reader->core);
  ArchiveResult result = ArchiveSuccess;
  if (stream->ended && (stream->crc != stream->expectedCrc || stream->produced != stream->expectedSize))
    result = ArchiveFlationFailed;
  ResetStream(stream);
  return result;
}

void FreeItemStream(ItemStream* stream) {
  if (stream->inflater != nullptr) {
    inflateEnd(stream->inflater);
    delete stream->inflater;
  }
  delete[] stream->raw;
  *stream = ItemStream{};
}
