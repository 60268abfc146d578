// The data of the item open in the unzip core. An item without encryption is inflated
// and checked by the core. The core of this system is built without decryption, so an
// encrypted item is taken raw from the core, its 12-byte header is decrypted and its
// check byte compared here, and its data is decrypted and (when deflated) inflated by
// zlib, with the CRC-32 and size checked at its end.
#include <new>

#include <zlib.h>

#include "zip/archive_reader.h"

namespace {

constexpr uint16_t kFlagEncrypted = 0x1;
constexpr uint16_t kFlagDataDescriptor = 0x8;
constexpr uint32_t kEncryptionHeaderLength = 12;
constexpr DWORD kLargestCoreRead = 0x40000000;  // the core counts a read in an int

void ResetStream(ItemStream* stream) {
  if (stream->inflater != nullptr) {
    inflateEnd(stream->inflater);
    delete stream->inflater;
  }
  uint8_t* raw = stream->raw;  // kept for the next encrypted item
  *stream = ItemStream{};
  stream->raw = raw;
}

// Reads exactly `length` raw bytes of the open item and decrypts them in place.
bool ReadDecrypted(ArchiveReader* reader, uint8_t* buffer, uint32_t length) {
  int got = unzReadCurrentFile(reader->core, buffer, length);
  if (got != static_cast<int>(length)) return false;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = DecryptTraditionalByte(&reader->stream.keys, buffer[i]);
  reader->stream.rawLeft -= length;
  return true;
}

ArchiveResult OpenEncryptedItem(ArchiveReader* reader, const unz_file_info& info) {
  ItemStream* stream = &reader->stream;
  if (reader->password == nullptr) return ArchivePasswordRequired;
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return ArchiveFlationFailed;
  if (info.compressed_size < kEncryptionHeaderLength) return ArchiveFlationFailed;
  if (stream->raw == nullptr) {
    stream->raw = new (std::nothrow) uint8_t[kReaderTransferLength];
    if (stream->raw == nullptr) return ArchiveNoMemory;
  }
  int method = 0;
  if (unzOpenCurrentFile2(reader->core, &method, nullptr, 1) != UNZ_OK) return ArchiveFlationFailed;
  stream->open = true;
  stream->decrypting = true;
  stream->method = static_cast<uint16_t>(info.compression_method);
  stream->rawLeft = info.compressed_size;
  stream->expectedCrc = static_cast<uint32_t>(info.crc);
  stream->expectedSize = info.uncompressed_size;
  stream->crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  InitTraditionalKeys(&stream->keys, reader->password);
  uint8_t header[kEncryptionHeaderLength];
  if (!ReadDecrypted(reader, header, kEncryptionHeaderLength)) return ArchiveFlationFailed;
  // With a data descriptor the writer did not know the CRC-32 yet and used the DOS time.
  uint8_t check = (info.flag & kFlagDataDescriptor) != 0 ? static_cast<uint8_t>(info.dosDate >> 8)
                                                         : static_cast<uint8_t>(info.crc >> 24);
  if (header[kEncryptionHeaderLength - 1] != check) return ArchivePasswordRequired;
  if (stream->method == Z_DEFLATED) {
    z_stream* inflater = new (std::nothrow) z_stream{};
    if (inflater == nullptr) return ArchiveNoMemory;
    if (inflateInit2(inflater, -MAX_WBITS) != Z_OK) {
      delete inflater;
      return ArchiveFlationFailed;
    }
    stream->inflater = inflater;
  }
  return ArchiveSuccess;
}

void CountProduced(ItemStream* stream, const uint8_t* data, uint64_t length) {
  stream->crc = static_cast<uint32_t>(crc32(stream->crc, data, static_cast<uInt>(length)));
  stream->produced += length;
}

ArchiveResult ReadStoredEncrypted(ArchiveReader* reader, uint8_t* out, DWORD length, DWORD* got) {
  ItemStream* stream = &reader->stream;
  while (*got < length && stream->rawLeft > 0) {
    uint64_t want = length - *got;
    if (want > stream->rawLeft) want = stream->rawLeft;
    if (want > kReaderTransferLength) want = kReaderTransferLength;
    if (!ReadDecrypted(reader, out + *got, static_cast<uint32_t>(want))) return ArchiveFlationFailed;
    CountProduced(stream, out + *got, want);
    *got += static_cast<DWORD>(want);
  }
  if (stream->rawLeft == 0) stream->ended = true;
  return ArchiveSuccess;
}

ArchiveResult ReadDeflatedEncrypted(ArchiveReader* reader, uint8_t* out, DWORD length, DWORD* got) {
  ItemStream* stream = &reader->stream;
  z_stream* inflater = stream->inflater;
  while (*got < length && !stream->ended) {
    if (stream->produced >= stream->expectedSize) {
      // The directory's size is reached: the item ends here whatever follows.
      stream->ended = true;
      break;
    }
    if (inflater->avail_in == 0 && stream->rawLeft > 0) {
      uint32_t want = stream->rawLeft < kReaderTransferLength ? static_cast<uint32_t>(stream->rawLeft)
                                                               : kReaderTransferLength;
      if (!ReadDecrypted(reader, stream->raw, want)) return ArchiveFlationFailed;
      inflater->next_in = stream->raw;
      inflater->avail_in = want;
    }
    uint64_t room = length - *got;
    if (room > stream->expectedSize - stream->produced) room = stream->expectedSize - stream->produced;
    if (room > kLargestCoreRead) room = kLargestCoreRead;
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
  return ArchiveSuccess;
}

}  // namespace

ArchiveResult OpenItemStream(ArchiveReader* reader) {
  ResetStream(&reader->stream);
  unz_file_info info;
  if (unzGetCurrentFileInfo(reader->core, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return ArchiveCorrupt;
  ArchiveResult result = ArchiveSuccess;
  if ((info.flag & kFlagEncrypted) != 0) {
    result = OpenEncryptedItem(reader, info);
  } else if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
    // The core would hand such data out raw; nothing here can decode it.
    result = ArchiveFlationFailed;
  } else if (unzOpenCurrentFile(reader->core) != UNZ_OK) {
    result = ArchiveFlationFailed;
  } else {
    reader->stream.open = true;
  }
  if (result != ArchiveSuccess && reader->stream.open) {
    unzCloseCurrentFile(reader->core);
    reader->stream.open = false;
  }
  if (result != ArchiveSuccess) ResetStream(&reader->stream);
  return result;
}

ArchiveResult ReadItemStream(ArchiveReader* reader, void* buffer, DWORD length, DWORD* got, bool* ended) {
  ItemStream* stream = &reader->stream;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  *got = 0;
  *ended = false;
  if (!stream->open) return ArchiveNotInitialised;
  ArchiveResult result = ArchiveSuccess;
  if (stream->decrypting) {
    result = stream->method == Z_DEFLATED ? ReadDeflatedEncrypted(reader, out, length, got)
                                          : ReadStoredEncrypted(reader, out, length, got);
  } else {
    while (*got < length && !stream->ended) {
      DWORD want = length - *got < kLargestCoreRead ? length - *got : kLargestCoreRead;
      int read = unzReadCurrentFile(reader->core, out + *got, want);
      if (read < 0) return ArchiveFlationFailed;
      *got += static_cast<DWORD>(read);
      stream->ended = unzeof(reader->core) == 1;
      if (read == 0 && !stream->ended) return ArchiveFlationFailed;  // data ended before the item did
    }
  }
  *ended = stream->ended;
  return result;
}

ArchiveResult CloseItemStream(ArchiveReader* reader) {
  ItemStream* stream = &reader->stream;
  if (!stream->open) return ArchiveSuccess;
  int closed = unzCloseCurrentFile(reader->core);
  ArchiveResult result = ArchiveSuccess;
  if (stream->decrypting) {
    if (stream->ended && (stream->crc != stream->expectedCrc || stream->produced != stream->expectedSize))
      result = ArchiveFlationFailed;
  } else if (closed == UNZ_CRCERROR) {
    result = ArchiveFlationFailed;
  }
  ResetStream(stream);
  return result;
}
