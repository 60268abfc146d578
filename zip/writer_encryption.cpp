// The 12-byte header that opens an encrypted item: eleven bytes from the C library's
// generator and the check byte, all encrypted with the keys set from the password.
#include <mutex>

#include "platform/kernel/arithmetic.h"
#include "platform/time/clock.h"
#include "platform/windows/window.h"
#include "zip/archive_writer.h"
#include "zip/zip_records.h"

namespace {

std::once_flag g_generatorSeeded;

// The generator is seeded once per program, before its first use.
void SeedGeneratorOnce() {
  std::call_once(g_generatorSeeded, [] { srand(GetTickCount() ^ HwndToId(GetDesktopWindow())); });
}

}  // namespace

uint32_t WriteEncryptionHeader(ArchiveWriter* writer, uint32_t dosDateTime) {
  SeedGeneratorOnce();
  InitTraditionalKeys(&writer->keys, writer->password);
  uint8_t header[kEncryptionHeaderLength];
  for (uint32_t i = 0; i + 1 < kEncryptionHeaderLength; ++i) header[i] = static_cast<uint8_t>(rand() >> 7);
  // The check byte: the high byte of the DOS time, since the CRC-32 is not known yet
  // (the item carries a data descriptor).
  header[kEncryptionHeaderLength - 1] = static_cast<uint8_t>(dosDateTime >> 8);
  writer->encrypting = true;
  return WriteArchiveOutput(writer, header, kEncryptionHeaderLength);
}
