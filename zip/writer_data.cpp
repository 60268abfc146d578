// An item's data on its way from the input to the output: copied as it is, or raw
// deflated at level 8 by zlib with one deflate state per writer.
#include <new>

#include <zlib.h>

#include "zip/archive_writer.h"

namespace {

constexpr uint64_t kLargestSize = 0xFFFFFFFFu;

// Sizes live in 32-bit fields; an item that grows past them is refused.
bool PassedSizeLimit(const WriterInput& input) {
  return input.bytesRead > kLargestSize || input.compressedSize + 12 > kLargestSize;
}

// Hands one piece to the output and counts it. False when the output took less.
bool PassToOutput(ArchiveWriter* writer, const uint8_t* data, uint32_t length) {
  uint32_t done = WriteArchiveOutput(writer, data, length);
  writer->input.compressedSize += done;
  return done == length;
}

bool PrepareDeflater(ArchiveWriter* writer) {
  if (writer->deflater != nullptr) return deflateReset(writer->deflater) == Z_OK;
  z_stream* stream = new (std::nothrow) z_stream{};
  if (stream == nullptr) return false;
  if (deflateInit2(stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    delete stream;
    return false;
  }
  writer->deflater = stream;
  return true;
}

}  // namespace

ArchiveResult WriteStoredData(ArchiveWriter* writer) {
  for (;;) {
    uint32_t got = ReadWriterInput(writer, writer->transfer, kTransferLength);
    if (writer->input.readFailed) return ArchiveWriteFailed;
    if (got == 0) return ArchiveSuccess;
    if (PassedSizeLimit(writer->input)) return ArchiveBadArguments;
    if (!PassToOutput(writer, writer->transfer, got)) return ArchiveWriteFailed;
  }
}

ArchiveResult WriteDeflatedData(ArchiveWriter* writer) {
  if (!PrepareDeflater(writer)) return ArchiveWriteFailed;
  z_stream* stream = writer->deflater;
  int flush = Z_NO_FLUSH;
  while (flush != Z_FINISH) {
    uint32_t got = ReadWriterInput(writer, writer->transfer, kTransferLength);
    if (writer->input.readFailed) return ArchiveWriteFailed;
    if (PassedSizeLimit(writer->input)) return ArchiveBadArguments;
    flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream->next_in = writer->transfer;
    stream->avail_in = got;
    int status = Z_OK;
    do {
      stream->next_out = writer->compressed;
      stream->avail_out = kTransferLength;
      status = deflate(stream, flush);
      if (status == Z_STREAM_ERROR) return ArchiveWriteFailed;
      uint32_t produced = kTransferLength - stream->avail_out;
      if (produced != 0 && !PassToOutput(writer, writer->compressed, produced)) return ArchiveWriteFailed;
      if (PassedSizeLimit(writer->input)) return ArchiveBadArguments;
    } while (stream->avail_out == 0 && status != Z_STREAM_END);
  }
  return ArchiveSuccess;
}

void DestroyDeflater(ArchiveWriter* writer) {
  if (writer->deflater == nullptr) return;
  deflateEnd(writer->deflater);
  delete writer->deflater;
  writer->deflater = nullptr;
}
