// Encrypted items: the right, a wrong and a missing password, both kinds of check
// byte, and damage under encryption.
#include <gtest/gtest.h>

#include <zlib.h>

#include "tests/zip/raw_zip.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"
#include "zip/traditional_crypt.h"

namespace zip_test {
namespace {

// Checks how the reader treats encrypted items, using archives from the project's own writer and
// hand-built ones with chosen flags, CRC or damage. The tests open an archive through the fixture,
// extract to memory or to a file, and compare result codes and contents. They tell a refused
// password, which the 12-byte encryption header reveals, from damaged data, which shows as a
// failed extraction.
class Encryption : public ZipTest {
 protected:
  // Keeps the bytes in the fixture, so they outlive a temporary passed by the caller. A second
  // Open replaces them, so close the earlier reader first.
  ArchiveHandle Open(const Bytes& bytes, const char* password) {
    bytes_ = bytes;
    return OpenArchiveMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()), password);
  }
  Bytes bytes_;
};

TEST_F(Encryption, WrittenItemsNeedTheirPassword) {
  Bytes text = TextBytes(10000);
  Bytes archiveBytes = WriteMemoryArchive({{"t.txt", text}, {"s.zip", ToBytes("stored")}, {"f/", {}}}, "pw");
  // The folder entry is not encrypted; the two items are.
  EXPECT_EQ(Le16(archiveBytes, 6), 9);
  // The cast lets the list deduce one type, const char*, despite the null. The last entry differs
  // from the right password only by a trailing space.
  for (const char* password : {static_cast<const char*>(nullptr), "wrong", "", "pw "}) {
    ArchiveHandle archive = Open(archiveBytes, password);
    ASSERT_NE(archive, nullptr);
    std::string what = password ? password : "(none)";
    ArchiveResult result;
    ExtractWhole(archive, 0, &result);
    EXPECT_EQ(result, ArchivePasswordRequired) << what;
    EXPECT_EQ(ExtractItemToFile(archive, 1, u"out\\s.zip"), ArchivePasswordRequired) << what;
    // Nothing was left behind for the refused item.
    EXPECT_FALSE(HostExists("\\out\\s.zip")) << what;
    EXPECT_EQ(ExtractItemToFile(archive, 2, u"out\\f\\"), ArchiveSuccess) << what;
    CloseArchiveReader(archive);
  }
  ArchiveHandle archive = Open(archiveBytes, "pw");
  ASSERT_NE(archive, nullptr);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(archive, 0, &result), text);
  EXPECT_EQ(result, ArchiveSuccess);
  EXPECT_EQ(ExtractWhole(archive, 1, &result), ToBytes("stored"));
  EXPECT_EQ(result, ArchiveSuccess);
  CloseArchiveReader(archive);
}

TEST_F(Encryption, HeaderEndsWithTheDosTimesHighByte) {
  Bytes archiveBytes = WriteMemoryArchive({{"a.gz", ToBytes("x")}}, "key");
  uint32_t dosTime = Le16(archiveBytes, 10);
  // The encryption header starts at 51, after 30 fixed bytes, the 4-byte name and 17 bytes of
  // extra field.
  size_t header = 30 + 4 + 17;
  TraditionalKeys keys;
  InitTraditionalKeys(&keys, "key");
  uint8_t plain = 0;
  // All twelve bytes are decrypted in order to bring the keys to the state the data needs; plain
  // keeps the last, the check byte.
  for (int i = 0; i < 12; ++i) plain = DecryptTraditionalByte(&keys, archiveBytes[header + i]);
  EXPECT_EQ(plain, static_cast<uint8_t>(dosTime >> 8));
  EXPECT_EQ(DecryptTraditionalByte(&keys, archiveBytes[header + 12]), 'x');
  // Compressed size counts the header; a data descriptor follows the data.
  size_t central = Le32(archiveBytes, archiveBytes.size() - 6);
  // The 12 header bytes and one stored byte make 13, which puts the descriptor's signature at 51 +
  // 13 = 64.
  EXPECT_EQ(Le32(archiveBytes, central + 20), 13u);
  EXPECT_EQ(Le32(archiveBytes, header + 13), 0x08074B50u);
}

TEST_F(Encryption, CheckByteFromTheCrcWithoutADataDescriptor) {
  Bytes text = TextBytes(4000);
  for (bool deflate : {false, true}) {
    // Item 0 lacks flag bit 3, so its check byte is the CRC's high byte; item 1 has it and uses
    // the DOS time's, 0x5A.
    ArchiveHandle archive = Open(BuildRawZip({{.name = "c.txt", .data = text, .deflate = deflate, .password = "crc"},
                                              {.name = "d.txt", .data = text, .deflate = deflate, .flags = 8, .password = "crc"}}),
                                 "crc");
    ASSERT_NE(archive, nullptr);
    for (int32_t index : {0, 1}) {
      ArchiveResult result;
      EXPECT_EQ(ExtractWhole(archive, index, &result), text) << deflate << index;
      EXPECT_EQ(result, ArchiveSuccess) << deflate << index;
      EXPECT_EQ(ExtractItemToFile(archive, index, u"c.txt"), ArchiveSuccess);
      EXPECT_EQ(ReadHostFile("\\c.txt"), text);
    }
    CloseArchiveReader(archive);
  }
}

TEST_F(Encryption, PiecesOfAnEncryptedItem) {
  Bytes data = TextBytes(250);
  ArchiveHandle archive = Open(WriteMemoryArchive({{"p.txt", data}}, "pieces"), "pieces");
  ASSERT_NE(archive, nullptr);
  // The 250 bytes come as 100, 100 and 50: the reader must keep its place and its keys between
  // calls, and reports success only with the last piece.
  uint8_t piece[100];
  EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
  EXPECT_TRUE(std::equal(piece, piece + 100, data.begin()));
  EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
  EXPECT_TRUE(std::equal(piece, piece + 100, data.begin() + 100));
  EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveSuccess);
  EXPECT_TRUE(std::equal(piece, piece + 50, data.begin() + 200));
  CloseArchiveReader(archive);
}

TEST_F(Encryption, DamageUnderEncryption) {
  Bytes text = TextBytes(8000);
  for (bool deflate : {false, true}) {
    Bytes bytes = BuildRawZip({{.name = "x.txt", .data = text, .deflate = deflate, .password = "p"}});
    // Index 87 lies 40 bytes past the encryption header, so the check byte still matches and the
    // error must come from the data.
    bytes[30 + 5 + 12 + 40] ^= 0x10;  // one bit of the data after the header
    ArchiveHandle archive = Open(bytes, "p");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(ExtractItemToFile(archive, 0, u"x.txt"), ArchiveFlationFailed) << deflate;
    ArchiveResult result;
    ExtractWhole(archive, 0, &result);
    EXPECT_EQ(result, ArchiveFlationFailed) << deflate;
    CloseArchiveReader(archive);
    // A CRC-32 that does not match the decrypted bytes.
    archive = Open(BuildRawZip({{.name = "y.txt", .data = text, .deflate = deflate, .flags = 8, .wrongCrc = true,
                                 .password = "p"}}),
                   "p");
    ASSERT_NE(archive, nullptr);
    // Flag bit 3 takes the check byte from the DOS time, so the false CRC cannot pass for a wrong
    // password.
    EXPECT_EQ(ExtractItemToFile(archive, 0, u"y.txt"), ArchiveFlationFailed) << deflate;
    CloseArchiveReader(archive);
  }
}

// Decryption must depend on the item, not on a password being given: plain data run through the
// keys would come out garbled.
TEST_F(Encryption, PasswordOnAPlainArchiveChangesNothing) {
  Bytes text = TextBytes(3000);
  ArchiveHandle archive = Open(WriteMemoryArchive({{"plain.txt", text}}), "unused");
  ASSERT_NE(archive, nullptr);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(archive, 0, &result), text);
  EXPECT_EQ(result, ArchiveSuccess);
  CloseArchiveReader(archive);
}

}  // namespace
}  // namespace zip_test
