// What the writer refuses and how its errors last: names, inputs, item counts, sizes
// beyond 32 bits, memory archives that are too small, and adds after the end.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

class WriterLimits : public ZipTest {};

DWORD ArchiveLength(ArchiveHandle archive) {
  void* memory = nullptr;
  DWORD length = 0;
  GetArchiveMemory(archive, &memory, &length);
  return length;
}

TEST_F(WriterLimits, EmptyNameWritesNothing) {
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 4096, nullptr);
  ASSERT_NE(archive, nullptr);
  uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(AddMemoryToArchive(archive, u"", data, 4), ArchiveBadArguments);
  EXPECT_EQ(LastWriteResult.load(), ArchiveBadArguments);
  EXPECT_EQ(AddMemoryToArchive(archive, nullptr, data, 4), ArchiveBadArguments);
  EXPECT_EQ(AddFolderToArchive(archive, u""), ArchiveBadArguments);
  EXPECT_EQ(ArchiveLength(archive), 22u);  // the end record alone
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
}

TEST_F(WriterLimits, MissingInputs) {
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 4096, nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFileToArchive(archive, u"a", u"\\no such file"), ArchiveCannotOpen);
  EXPECT_EQ(AddFileToArchive(archive, u"a", nullptr), ArchiveBadArguments);
  EXPECT_EQ(AddFileToArchive(archive, u"a", u""), ArchiveBadArguments);
  EXPECT_EQ(AddMemoryToArchive(archive, u"a", nullptr, 4), ArchiveBadArguments);
  uint8_t data[1] = {7};
  EXPECT_EQ(AddMemoryToArchive(archive, u"a", data, 0), ArchiveBadArguments);
  EXPECT_EQ(AddStreamToArchive(archive, u"a", nullptr), ArchiveBadArguments);
  EXPECT_EQ(AddStreamToArchive(archive, u"a", INVALID_HANDLE_VALUE), ArchiveBadArguments);
  EXPECT_EQ(ArchiveLength(archive), 22u);
  CloseArchiveWriter(archive);
}

TEST_F(WriterLimits, NameLengthsInTheOemCodePage) {
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 8192, nullptr);
  ASSERT_NE(archive, nullptr);
  uint8_t data[1] = {7};
  std::u16string longest(259, u'n');
  EXPECT_EQ(AddMemoryToArchive(archive, longest.c_str(), data, 1), ArchiveSuccess);
  std::u16string tooLong(260, u'n');
  EXPECT_EQ(AddMemoryToArchive(archive, tooLong.c_str(), data, 1), ArchiveBadArguments);
  // A folder's appended "/" counts.
  EXPECT_EQ(AddFolderToArchive(archive, longest.c_str()), ArchiveBadArguments);
  std::u16string folder(258, u'f');
  EXPECT_EQ(AddFolderToArchive(archive, folder.c_str()), ArchiveSuccess);
  EXPECT_EQ(GetArchiveMemory(archive, nullptr, nullptr), ArchiveBadArguments);
  void* memory = nullptr;
  DWORD length = 0;
  EXPECT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
  Bytes bytes(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
  CloseArchiveWriter(archive);
  EXPECT_EQ(Le16(bytes, bytes.size() - 12), 2);
  EXPECT_EQ(Le16(bytes, 26), 259);
}

// A name the OEM code page cannot hold is stored in UTF-8 with bit 11 of the flags set, and
// the limit counts its stored bytes; an OEM name keeps its form and no flag.
TEST_F(WriterLimits, NamesBeyondTheOemCodePageAreUtf8AndCountTheirBytes) {
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 16384, nullptr);
  ASSERT_NE(archive, nullptr);
  uint8_t data[1] = {7};
  std::u16string japanese(86, u'\u65E5');  // 258 bytes in UTF-8
  EXPECT_EQ(AddMemoryToArchive(archive, japanese.c_str(), data, 1), ArchiveSuccess);
  std::u16string tooLong(87, u'\u65E5');  // 261 bytes
  EXPECT_EQ(AddMemoryToArchive(archive, tooLong.c_str(), data, 1), ArchiveBadArguments);
  EXPECT_EQ(AddMemoryToArchive(archive, u"caf\u00E9", data, 1), ArchiveSuccess);
  void* memory = nullptr;
  DWORD length = 0;
  ASSERT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
  Bytes bytes(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
  CloseArchiveWriter(archive);
  EXPECT_EQ(Le16(bytes, 6) & 0x800, 0x800);  // the first local header: UTF-8
  EXPECT_EQ(Le16(bytes, 26), 258);
  EXPECT_EQ(bytes[30], 0xE6);
  // The second item's local header: "café" as OEM 0x82, unflagged.
  size_t second = 30;
  while (second + 34 < bytes.size() && !(bytes[second] == 'P' && bytes[second + 1] == 'K' && bytes[second + 2] == 3 &&
                                         bytes[second + 3] == 4))
    ++second;
  ASSERT_LT(second + 34, bytes.size());
  EXPECT_EQ(Le16(bytes, second + 6) & 0x800, 0);
  EXPECT_EQ(bytes[second + 30 + 3], 0x82);
}

TEST_F(WriterLimits, AddsAfterTheEnd) {
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 4096, nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFolderToArchive(archive, u"a"), ArchiveSuccess);
  void* memory = nullptr;
  DWORD length = 0;
  EXPECT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
  EXPECT_EQ(AddFolderToArchive(archive, u"b"), ArchiveAlreadyEnded);
  // The directory is written once: a second call gives the same archive.
  void* again = nullptr;
  DWORD againLength = 0;
  EXPECT_EQ(GetArchiveMemory(archive, &again, &againLength), ArchiveSuccess);
  EXPECT_EQ(again, memory);
  EXPECT_EQ(againLength, length);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);

  ArchiveHandle file = CreateArchiveFile(u"\\f.zip", nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(AddFolderToArchive(file, u"a"), ArchiveSuccess);
  EXPECT_EQ(GetArchiveMemory(file, &memory, &length), ArchiveNotInMemory);
  EXPECT_EQ(memory, nullptr);
  EXPECT_EQ(AddFolderToArchive(file, u"b"), ArchiveAlreadyEnded);
  EXPECT_EQ(CloseArchiveWriter(file), ArchiveSuccess);
  // The file archive was finished by GetArchiveMemory all the same.
  ArchiveHandle reader = OpenArchiveFile(u"\\f.zip", nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(reader, -1, &info), ArchiveSuccess);
  EXPECT_EQ(info.index, 1);
  CloseArchiveReader(reader);
}

TEST_F(WriterLimits, MemoryArchiveOfExactlyItsSize) {
  Bytes text = TextBytes(3000);
  auto write = [&](DWORD size, ArchiveResult* added, ArchiveResult* finished) {
    Bytes buffer(size);
    ArchiveHandle archive = CreateArchiveInMemory(buffer.data(), size, nullptr);
    *added = AddMemoryToArchive(archive, u"a.txt", text.data(), static_cast<DWORD>(text.size()));
    if (*added == ArchiveSuccess) *added = AddFolderToArchive(archive, u"f");
    void* memory = nullptr;
    DWORD length = 0;
    *finished = GetArchiveMemory(archive, &memory, &length);
    CloseArchiveWriter(archive);
    return length;
  };
  ArchiveResult added, finished;
  DWORD needed = write(65536, &added, &finished);
  ASSERT_EQ(added, ArchiveSuccess);
  ASSERT_EQ(finished, ArchiveSuccess);
  EXPECT_EQ(write(needed, &added, &finished), needed);
  EXPECT_EQ(added, ArchiveSuccess);
  EXPECT_EQ(finished, ArchiveSuccess);
  // One byte short: the end record no longer fits.
  write(needed - 1, &added, &finished);
  EXPECT_EQ(added, ArchiveSuccess);
  EXPECT_EQ(finished, ArchiveWriteFailed);
  // Far too short: the item's data does not fit.
  write(100, &added, &finished);
  EXPECT_EQ(added, ArchiveMemoryTooSmall);
}

TEST_F(WriterLimits, OutputErrorRefusesLaterAddsButTheArchiveStillCloses) {
  Bytes buffer(600);
  ArchiveHandle archive = CreateArchiveInMemory(buffer.data(), 600, nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFolderToArchive(archive, u"kept"), ArchiveSuccess);
  Bytes noise = NoiseBytes(2000, 3);
  EXPECT_EQ(AddMemoryToArchive(archive, u"big.bin", noise.data(), 2000), ArchiveMemoryTooSmall);
  EXPECT_EQ(AddFolderToArchive(archive, u"later"), ArchivePreviousError);
  void* memory = nullptr;
  DWORD length = 0;
  EXPECT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
  Bytes bytes(static_cast<uint8_t*>(memory), static_cast<uint8_t*>(memory) + length);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  ArchiveHandle reader = OpenArchiveMemory(bytes.data(), length, nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(reader, -1, &info), ArchiveSuccess);
  EXPECT_EQ(info.index, 1);
  EXPECT_EQ(GetArchiveItemInfo(reader, 0, &info), ArchiveSuccess);
  EXPECT_EQ(Narrow(info.name), "kept/");
  CloseArchiveReader(reader);
}

// AddressSanitizer reserves more address space than the limit below allows.
#if !defined(KELO_ZIP_TEST_UNDER_ASAN)
// Holds the process to 1 GB of address space and asks for an archive of 3 GB of
// page-file memory; the exit status tells whether that was refused as no memory.
[[noreturn]] void CreateHugeArchiveWithLittleAddressSpace() {
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1u << 30;
  setrlimit(RLIMIT_AS, &limit);
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 0xC0000000u, nullptr);
  _exit(archive == nullptr && LastWriteResult.load() == ArchiveNoMemory ? 0 : 1);
}

TEST_F(WriterLimits, MemoryThatCannotBeHadIsNoMemory) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(CreateHugeArchiveWithLittleAddressSpace(), ::testing::ExitedWithCode(0), "");
}
#endif

TEST_F(WriterLimits, MemoryArchiveOfSizeZero) {
  uint8_t byte = 0;
  EXPECT_EQ(CreateArchiveInMemory(&byte, 0, nullptr), nullptr);
  EXPECT_EQ(LastWriteResult.load(), ArchiveMemoryTooSmall);
  EXPECT_EQ(CreateArchiveFile(nullptr, nullptr), nullptr);
  EXPECT_EQ(LastWriteResult.load(), ArchiveBadArguments);
  EXPECT_EQ(CreateArchiveFile(u"\\missing folder\\a.zip", nullptr), nullptr);
  EXPECT_EQ(LastWriteResult.load(), ArchiveCannotOpen);
}

TEST_F(WriterLimits, TheItemAfterTheLastCountableOneIsRefused) {
  // The end record counts items in 16 bits: 65535 items fit, the next is refused.
  ArchiveHandle archive = CreateArchiveInMemory(nullptr, 8 * 1024 * 1024, nullptr);
  ASSERT_NE(archive, nullptr);
  for (int i = 0; i < 65535; ++i) ASSERT_EQ(AddFolderToArchive(archive, u"d"), ArchiveSuccess) << i;
  EXPECT_EQ(AddFolderToArchive(archive, u"d"), ArchiveBadArguments);
  void* memory = nullptr;
  DWORD length = 0;
  EXPECT_EQ(GetArchiveMemory(archive, &memory, &length), ArchiveSuccess);
  Bytes tail(static_cast<uint8_t*>(memory) + length - 22, static_cast<uint8_t*>(memory) + length);
  EXPECT_EQ(Le16(tail, 8), 65535);
  EXPECT_EQ(Le16(tail, 10), 65535);
  ArchiveHandle reader = OpenArchiveMemory(memory, length, nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(reader, -1, &info), ArchiveSuccess);
  EXPECT_EQ(info.index, 65535);
  CloseArchiveReader(reader);
  CloseArchiveWriter(archive);
}

TEST_F(WriterLimits, InputsBeyondThirtyTwoBitsAreRefused) {
  MakeHostFolder("\\big");
  std::string host = Host("\\big\\huge.bin");
  FILE* file = std::fopen(host.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // Sparse: five gigabytes that take no room.
  ASSERT_EQ(truncate(host.c_str(), 5LL << 30), 0);
  ArchiveHandle archive = CreateArchiveFile(u"\\big.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFileToArchive(archive, u"huge.bin", u"\\big\\huge.bin"), ArchiveBadArguments);
  // Nothing of the refused item was written and the archive goes on.
  EXPECT_EQ(AddFolderToArchive(archive, u"after"), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = ReadHostFile("\\big.zip");
  EXPECT_EQ(Le32(bytes, 0), 0x04034B50u);
  EXPECT_EQ(Le16(bytes, 26), 6);  // "after/" is the first record
  // The input file was closed again: it can be deleted.
  EXPECT_TRUE(DeleteFileW(u"\\big\\huge.bin"));
}

TEST_F(WriterLimits, InputThatFailsToReadFailsTheItem) {
  WriteHostFile("\\in.txt", TextBytes(5000));
  // A handle opened for writing only: its information is there, its bytes are not.
  HANDLE input = CreateFileW(u"\\in.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddHandleToArchive(archive, u"in.txt", input, 0), ArchiveWriteFailed);
  EXPECT_EQ(AddHandleToArchive(archive, u"in.gz", input, 0), ArchiveWriteFailed);
  CloseHandle(input);
  // Not an output error: later items are still taken, and the failed ones are not listed.
  Bytes text = TextBytes(100);
  EXPECT_EQ(AddMemoryToArchive(archive, u"ok.txt", text.data(), 100), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  ArchiveHandle reader = OpenArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(reader, -1, &info), ArchiveSuccess);
  EXPECT_EQ(info.index, 1);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(reader, 0, &result), text);
  EXPECT_EQ(result, ArchiveSuccess);
  CloseArchiveReader(reader);
}

}  // namespace
}  // namespace zip_test
