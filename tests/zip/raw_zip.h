// Hand-made zip archives for the reader's tests: every field of each item can be
// chosen (stored data only, or data deflated by zlib), so that names, hosts,
// attributes, times, extra fields and damage can be set exactly.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/zip/zip_fixture.h"

namespace zip_test {

struct RawItem {
  std::string name;
  Bytes data;
  bool deflate = false;
  uint16_t versionMadeBy = 0x0314;  // host 3 (Unix)
  uint32_t externalAttributes = 0x81A40000;  // regular file, mode 644
  uint32_t dosDateTime = 0x3AC15A00;  // 1 Jun 2009 11:16:00 (date high, time low)
  uint16_t flags = 0;
  Bytes localExtra;
  bool wrongCrc = false;
  int32_t uncompressedSizeDelta = 0;  // added to the true size in both headers
  int32_t compressedSizeDelta = 0;    // added to the stored data's size in both headers
  bool crcOfDeclaredSize = false;     // the CRC-32 of the first (declared size) bytes only
  // The central entry points at that earlier item's local header and data (the item gets no
  // local header or data of its own); its name and the rest stay its own.
  int32_t sharesItem = -1;
  // Encrypts the data (traditional encryption, flag bit 0 set); the check byte is the
  // DOS time's high byte with flag bit 3, the CRC-32's high byte without.
  const char* password = nullptr;
};

// The archive bytes: local headers and data, central directory, end record.
Bytes BuildRawZip(const std::vector<RawItem>& items);

}  // namespace zip_test
