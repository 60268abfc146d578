// BuildRawZip: zip archives laid out field by field for the reader's tests.
#include "tests/zip/raw_zip.h"

#include <zlib.h>

#include "zip/traditional_crypt.h"

namespace zip_test {

namespace {

// Builds a zip archive in memory from item descriptions, including deliberately false ones. An
// item with data of its own is deflated if asked, then encrypted if it has a password, and
// appended behind its local header, while its central entry gathers in a second buffer. That
// buffer and the end record go last, once the offsets are known. Numbers are written low byte
// first.
void Put16(Bytes* out, uint32_t value) {
  out->push_back(static_cast<uint8_t>(value));
  out->push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(Bytes* out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Returns a raw deflate stream: the negative window bits leave out zlib's own header and checksum,
// which a zip item does not carry. The buffer starts at zlib's upper bound, so one Z_FINISH call
// can complete the stream, and is then cut to the bytes produced.
Bytes Deflate(const Bytes& data) {
  z_stream stream{};
  deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&stream, data.size()) + 16);
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

Bytes BuildRawZip(const std::vector<RawItem>& items) {
  Bytes out;
  Bytes directory;
  struct Written {
    uint32_t offset, crc, storedSize, size;
    uint16_t flags;
  };
  std::vector<Written> written;
  for (const RawItem& item : items) {
    // Only earlier items can be shared, as at() throws for an index not written yet. Both branches
    // push one record, so positions in written match those in items.
    if (item.sharesItem >= 0) {
      const Written w = written.at(static_cast<size_t>(item.sharesItem));
      written.push_back(w);
      Put32(&directory, 0x02014B50);
      Put16(&directory, item.versionMadeBy);
      Put16(&directory, 20);
      Put16(&directory, w.flags);
      Put16(&directory, items[static_cast<size_t>(item.sharesItem)].deflate ? 8 : 0);
      Put32(&directory, item.dosDateTime);
      Put32(&directory, w.crc);
      Put32(&directory, w.storedSize);
      Put32(&directory, w.size);
      // The core wants the local name's length to match: the shared item's name length.
      const std::string& sharedName = items[static_cast<size_t>(item.sharesItem)].name;
      std::string name = item.name;
      // Pads or cuts the name: b.txt sharing an item called long.txt becomes b.txt___.
      name.resize(sharedName.size(), '_');
      Put16(&directory, static_cast<uint32_t>(name.size()));
      Put16(&directory, 0);
      Put16(&directory, 0);
      Put16(&directory, 0);
      Put16(&directory, 0);
      Put32(&directory, item.externalAttributes);
      Put32(&directory, w.offset);
      directory.insert(directory.end(), name.begin(), name.end());
      continue;
    }
    Bytes stored = item.deflate ? Deflate(item.data) : item.data;
    // A negative delta declares less than there is: 100 bytes with -10 give 90, and
    // crcOfDeclaredSize then limits the CRC to those 90.
    uint32_t size = static_cast<uint32_t>(item.data.size() + item.uncompressedSizeDelta);
    size_t checked = item.crcOfDeclaredSize && size < item.data.size() ? size : item.data.size();
    uint32_t crc = static_cast<uint32_t>(crc32(0, item.data.data(), static_cast<uInt>(checked)));
    // Done before encryption, so a check byte taken from the CRC agrees with the altered CRC in
    // the headers.
    if (item.wrongCrc) crc ^= 0x01020304;
    uint32_t offset = static_cast<uint32_t>(out.size());
    uint16_t method = item.deflate ? 8 : 0;
    uint16_t flags = item.flags;
    if (item.password != nullptr) {
      flags |= 1;
      TraditionalKeys keys;
      InitTraditionalKeys(&keys, item.password);
      Bytes sealed;
      // Eleven filler bytes and the check byte form the 12-byte encryption header. The keys change
      // with each byte, so header and data must pass through the same keys in this order.
      for (int i = 0; i < 11; ++i) sealed.push_back(EncryptTraditionalByte(&keys, static_cast<uint8_t>(i * 37)));
      uint8_t check = (flags & 8) != 0 ? static_cast<uint8_t>(item.dosDateTime >> 8) : static_cast<uint8_t>(crc >> 24);
      sealed.push_back(EncryptTraditionalByte(&keys, check));
      for (uint8_t byte : stored) sealed.push_back(EncryptTraditionalByte(&keys, byte));
      stored = sealed;
    }
    Put32(&out, 0x04034B50);
    Put16(&out, 20);
    Put16(&out, flags);
    Put16(&out, method);
    Put32(&out, item.dosDateTime);
    // Counts the encryption header: 5 stored bytes with a password declare 17. The delta changes
    // the declared number, not the bytes appended.
    uint32_t storedSize = static_cast<uint32_t>(stored.size() + item.compressedSizeDelta);
    written.push_back({offset, crc, storedSize, size, flags});
    Put32(&out, crc);
    Put32(&out, storedSize);
    Put32(&out, size);
    Put16(&out, static_cast<uint32_t>(item.name.size()));
    Put16(&out, static_cast<uint32_t>(item.localExtra.size()));
    out.insert(out.end(), item.name.begin(), item.name.end());
    out.insert(out.end(), item.localExtra.begin(), item.localExtra.end());
    out.insert(out.end(), stored.begin(), stored.end());

    Put32(&directory, 0x02014B50);
    Put16(&directory, item.versionMadeBy);
    Put16(&directory, 20);
    Put16(&directory, flags);
    Put16(&directory, method);
    Put32(&directory, item.dosDateTime);
    Put32(&directory, crc);
    Put32(&directory, storedSize);
    Put32(&directory, size);
    Put16(&directory, static_cast<uint32_t>(item.name.size()));
    Put16(&directory, 0);  // no central extra field
    Put16(&directory, 0);  // no comment
    Put16(&directory, 0);
    Put16(&directory, 0);
    Put32(&directory, item.externalAttributes);
    Put32(&directory, offset);
    directory.insert(directory.end(), item.name.begin(), item.name.end());
  }
  // Taken before the directory is appended, so it is where the directory begins.
  uint32_t directoryOffset = static_cast<uint32_t>(out.size());
  out.insert(out.end(), directory.begin(), directory.end());
  Put32(&out, 0x06054B50);
  Put16(&out, 0);
  Put16(&out, 0);
  Put16(&out, static_cast<uint32_t>(items.size()));
  Put16(&out, static_cast<uint32_t>(items.size()));
  Put32(&out, static_cast<uint32_t>(directory.size()));
  Put32(&out, directoryOffset);
  Put16(&out, 0);
  return out;
}

}  // namespace zip_test
