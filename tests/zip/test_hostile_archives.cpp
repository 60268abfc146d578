// Archives that lie: central entries that share one stream or reach into the central
// directory are refused (the corrupt-archive code) before anything is written; data that
// inflate past the declared size are stopped there (the flation code, as for a wrong
// CRC-32), with nothing written beyond it; and what was found is told. Honest archives
// that unpack to far more than they hold are not limited.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/zip/raw_zip.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

class HostileArchives : public ZipTest {
 protected:
  ArchiveHandle Open(const Bytes& bytes) {
    bytes_ = bytes;
    return OpenArchiveMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr);
  }
  std::string Finding(ArchiveHandle archive) {
    WCHAR text[128] = {};
    GetArchiveFinding(archive, text, 128);
    return Narrow(text);
  }
  Bytes bytes_;
};

Bytes Zeros(size_t length) { return Bytes(length, 0); }

#if !defined(KELO_ZIP_TEST_UNDER_ASAN)
// One item, and zip64 end records that declare 2^31 - 1 of them.
Bytes ArchiveDeclaringBillionsOfItems() {
  Bytes bytes = BuildRawZip({{.name = "a.txt", .data = ToBytes("hello")}});
  const Bytes end(bytes.end() - 22, bytes.end());
  bytes.resize(bytes.size() - 22);
  auto put = [&bytes](uint64_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const uint64_t zip64End = bytes.size(), items = 0x7FFFFFFF;
  put(0x06064B50, 4), put(44, 8), put(45, 2), put(45, 2), put(0, 4), put(0, 4);
  put(items, 8), put(items, 8), put(Le32(end, 12), 8), put(Le32(end, 16), 8);
  put(0x07064B50, 4), put(0, 4), put(zip64End, 8), put(1, 4);
  put(0x06054B50, 4), put(0, 4), put(0xFFFF, 2), put(0xFFFF, 2), put(0xFFFFFFFF, 4), put(0xFFFFFFFF, 4), put(0, 2);
  return bytes;
}

// Held to 1 GB of address space, reads the archive; the exit status tells whether its one
// item came out and the next was refused as corrupt.
[[noreturn]] void ReadBillionsOfItemsWithLittleAddressSpace(const Bytes& bytes) {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1u << 30;
  setrlimit(RLIMIT_AS, &limit);
  ArchiveHandle archive = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
  ArchiveItemInfo info;
  bool ok = archive != nullptr && GetArchiveItemInfo(archive, -1, &info) == ArchiveSuccess && info.index == 0x7FFFFFFF;
  ArchiveResult result = ArchiveSuccess;
  ok = ok && ExtractWhole(archive, 0, &result) == ToBytes("hello") && result == ArchiveSuccess;
  ok = ok && ExtractItemToFile(archive, 1, u"b.txt") == ArchiveCorrupt;
  ok = ok && GetArchiveItemInfo(archive, 0x7FFFFFFE, &info) == ArchiveCorrupt;
  _exit(ok ? 0 : 1);
}

// The count an archive declares sizes nothing: the items are read as far as its entries go.
TEST_F(HostileArchives, AnArchiveDeclaringBillionsOfItemsIsReadAsFarAsItsEntriesGo) {
  const Bytes bytes = ArchiveDeclaringBillionsOfItems();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ReadBillionsOfItemsWithLittleAddressSpace(bytes), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(HostileArchives, EntriesSharingOneStreamAreRefused) {
  // Fifty central entries over one deflated megabyte: honest, it unpacks once.
  std::vector<RawItem> items = {{.name = "z.bin", .data = Zeros(1 << 20), .deflate = true}};
  for (int i = 1; i < 50; ++i) items.push_back({.name = "z.bin", .sharesItem = 0});
  items.push_back({.name = "own.txt", .data = TextBytes(500)});
  ArchiveHandle archive = Open(BuildRawZip(items));
  ASSERT_NE(archive, nullptr);
  for (int32_t index : {0, 1, 49}) {
    SCOPED_TRACE(index);
    std::u16string name = Wide("out" + std::to_string(index) + ".bin");
    EXPECT_EQ(ExtractItemToFile(archive, index, name.c_str()), ArchiveCorrupt);
    EXPECT_EQ(LastReadResult.load(), ArchiveCorrupt);
    EXPECT_FALSE(HostExists(Narrow(name.c_str())));
    ArchiveResult result = ArchiveSuccess;
    EXPECT_TRUE(ExtractWhole(archive, index, &result).empty());
    EXPECT_EQ(result, ArchiveCorrupt);
  }
  EXPECT_EQ(Finding(archive), "item 49 overlaps the data of item 0");
  // The item with bytes of its own comes out, and the finding is gone.
  EXPECT_EQ(ExtractItemToFile(archive, 50, u"own.txt"), ArchiveSuccess);
  EXPECT_EQ(ReadHostFile("own.txt"), TextBytes(500));
  EXPECT_EQ(Finding(archive), "");
  CloseArchiveReader(archive);
}

TEST_F(HostileArchives, AnEntryReachingIntoTheCentralDirectoryIsRefused) {
  Bytes text = TextBytes(300);
  // A stored item that claims 40 bytes more than it has: they are the central directory's.
  ArchiveHandle archive = Open(BuildRawZip({{.name = "a.txt", .data = text},
                                            {.name = "b.txt", .data = text,
                                             .uncompressedSizeDelta = 40, .compressedSizeDelta = 40}}));
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(ExtractItemToFile(archive, 1, u"b.txt"), ArchiveCorrupt);
  EXPECT_EQ(Finding(archive), "item 1 overlaps the central directory");
  EXPECT_FALSE(HostExists("b.txt"));
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"a.txt"), ArchiveSuccess);
  CloseArchiveReader(archive);
}

TEST_F(HostileArchives, DataPastTheDeclaredSizeStopTheItem) {
  const Bytes text = TextBytes(100000);
  const uint32_t declared = 1000;
  // The CRC-32 is that of the declared bytes, so only the size shows the lie.
  for (bool deflate : {true, false}) {
    SCOPED_TRACE(deflate);
    ArchiveHandle archive = Open(BuildRawZip({{.name = "lie.txt", .data = text, .deflate = deflate,
                                               .uncompressedSizeDelta = -static_cast<int32_t>(text.size() - declared),
                                               .crcOfDeclaredSize = true}}));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(ExtractItemToFile(archive, 0, u"lie.txt"), ArchiveFlationFailed);
    EXPECT_EQ(Finding(archive), "the data run on past the declared size of 1000 bytes");
    // What was written stops at the declared size.
    EXPECT_LE(std::filesystem::file_size(Host("lie.txt")), declared);
    ArchiveResult result = ArchiveSuccess;
    Bytes got = ExtractWhole(archive, 0, &result);
    EXPECT_EQ(result, ArchiveFlationFailed);
    EXPECT_LE(got.size(), declared);
    CloseArchiveReader(archive);
  }
}

TEST_F(HostileArchives, HonestSizesAreNotLimited) {
  // Sixteen megabytes of zeros deflate to some sixteen kilobytes.
  const size_t size = size_t{16} << 20;
  ArchiveHandle archive = Open(BuildRawZip({{.name = "big.bin", .data = Zeros(size), .deflate = true}}));
  ASSERT_NE(archive, nullptr);
  EXPECT_LT(bytes_.size(), size / 500);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"big.bin"), ArchiveSuccess);
  EXPECT_EQ(std::filesystem::file_size(Host("big.bin")), size);
  EXPECT_EQ(Finding(archive), "");
  CloseArchiveReader(archive);
}

}  // namespace
}  // namespace zip_test
