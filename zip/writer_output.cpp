// The writer's output: a file handle or a memory buffer, with the traditional
// encryption applied on the way while it is switched on.
#include "zip/archive_writer.h"

#include <cstring>
#include <new>

#include "platform/files/files.h"
#include "zip/file_position.h"

namespace {

// The encrypted copy of a write, in the writer's buffer (grown when a write is longer).
const uint8_t* EncryptForOutput(ArchiveWriter* writer, const uint8_t* data, uint32_t length) {
  if (writer->encryptBufferLength < length) {
    uint8_t* larger = new (std::nothrow) uint8_t[length];
    if (larger == nullptr) return nullptr;
    delete[] writer->encryptBuffer;
    writer->encryptBuffer = larger;
    writer->encryptBufferLength = length;
  }
  for (uint32_t i = 0; i < length; ++i) writer->encryptBuffer[i] = EncryptTraditionalByte(&writer->keys, data[i]);
  return writer->encryptBuffer;
}

}  // namespace

uint32_t WriteArchiveOutput(ArchiveWriter* writer, const void* data, uint32_t length) {
  if (length == 0) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (writer->memory != nullptr) {
    if (writer->memoryPosition + length > writer->memoryCapacity) {
      if (writer->stickyError == ArchiveSuccess) writer->stickyError = ArchiveMemoryTooSmall;
      return 0;
    }
  } else if (writer->output == nullptr || writer->output == INVALID_HANDLE_VALUE) {
    if (writer->stickyError == ArchiveSuccess) writer->stickyError = ArchiveNotInitialised;
    return 0;
  }
  if (writer->encrypting) {
    bytes = EncryptForOutput(writer, bytes, length);
    if (bytes == nullptr) return 0;  // no memory: the caller sees a short write
  }
  if (writer->memory != nullptr) {
    std::memcpy(writer->memory + writer->memoryPosition, bytes, length);
    writer->memoryPosition += length;
    return length;
  }
  DWORD done = 0;
  if (!WriteFile(writer->output, bytes, length, &done, nullptr)) return 0;
  return done;
}

bool MoveArchiveOutput(ArchiveWriter* writer, uint64_t offset) {
  if (!writer->outputCanSeek) return false;
  if (writer->memory != nullptr) {
    // The end of the buffer is still a position: nothing is written past it.
    if (offset > writer->memoryCapacity) {
      if (writer->stickyError == ArchiveSuccess) writer->stickyError = ArchiveMemoryTooSmall;
      return false;
    }
    writer->memoryPosition = offset;
    return true;
  }
  return SetFilePosition(writer->output, writer->startOffset + offset);
}
