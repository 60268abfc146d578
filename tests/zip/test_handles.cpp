// Handle checks of both halves: null handles, handles of the other half, the kind tests.
#include <gtest/gtest.h>

#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

// These tests pin down how both halves of the archive library answer handles and kinds they cannot
// use. The reading half keeps its last code in LastReadResult and the writing half in
// LastWriteResult, which matters for calls that return only a null handle. A null handle or an
// unknown kind gives ArchiveBadArguments, while a live handle of the other half gives
// ArchiveMixedHalves.
class ArchiveHandles : public ZipTest {};

TEST_F(ArchiveHandles, NullHandleIsFaultyArgumentsEverywhere) {
  ArchiveItemInfo info;
  uint8_t buffer[8];
  EXPECT_EQ(GetArchiveItemInfo(nullptr, 0, &info), ArchiveBadArguments);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
  EXPECT_EQ(LocateArchiveItem(nullptr, u"a", true, nullptr, nullptr), ArchiveBadArguments);
  EXPECT_EQ(ExtractItemToMemory(nullptr, 0, buffer, 8), ArchiveBadArguments);
  EXPECT_EQ(SetExtractFolder(nullptr, u"\\x"), ArchiveBadArguments);
  EXPECT_EQ(CloseArchiveReader(nullptr), ArchiveBadArguments);
  EXPECT_EQ(AddMemoryToArchive(nullptr, u"a", buffer, 8), ArchiveBadArguments);
  EXPECT_EQ(LastWriteResult.load(), ArchiveBadArguments);
  EXPECT_EQ(CloseArchiveWriter(nullptr), ArchiveBadArguments);
  // Both outputs start out set, so the checks below show that the failed call itself cleared them
  // to null and 0.
  void* memory = buffer;
  DWORD length = 5;
  EXPECT_EQ(GetArchiveMemory(nullptr, &memory, &length), ArchiveBadArguments);
  EXPECT_EQ(memory, nullptr);
  EXPECT_EQ(length, 0u);
  EXPECT_FALSE(IsArchiveReader(nullptr));
  EXPECT_FALSE(IsArchiveWriter(nullptr));
}

TEST_F(ArchiveHandles, EachHalfRefusesTheOthersHandle) {
  Bytes archiveBytes = WriteMemoryArchive({{"a.txt", ToBytes("abc")}});
  ArchiveHandle reader = OpenArchiveMemory(archiveBytes.data(), static_cast<DWORD>(archiveBytes.size()), nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveHandle writer = CreateArchiveInMemory(nullptr, 4096, nullptr);
  ASSERT_NE(writer, nullptr);
  EXPECT_TRUE(IsArchiveReader(reader));
  EXPECT_FALSE(IsArchiveWriter(reader));
  EXPECT_TRUE(IsArchiveWriter(writer));
  EXPECT_FALSE(IsArchiveReader(writer));

  ArchiveItemInfo info;
  EXPECT_EQ(GetArchiveItemInfo(writer, 0, &info), ArchiveMixedHalves);
  EXPECT_EQ(SetExtractFolder(writer, u"\\"), ArchiveMixedHalves);
  EXPECT_EQ(AddFolderToArchive(reader, u"f"), ArchiveMixedHalves);
  void* memory = nullptr;
  DWORD length = 0;
  EXPECT_EQ(GetArchiveMemory(reader, &memory, &length), ArchiveMixedHalves);
  // Closing with the wrong half frees nothing: the handle stays good for its own half.
  EXPECT_EQ(CloseArchiveReader(writer), ArchiveMixedHalves);
  EXPECT_EQ(CloseArchiveWriter(reader), ArchiveMixedHalves);
  // Each handle is used once more by its own half before the real close, which shows that the
  // refused closes left it working.
  EXPECT_EQ(AddFolderToArchive(writer, u"f"), ArchiveSuccess);
  EXPECT_EQ(GetArchiveItemInfo(reader, 0, &info), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(writer), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveReader(reader), ArchiveSuccess);
}

TEST_F(ArchiveHandles, KindsOutsideTheListsAreFaultyArguments) {
  uint8_t block[16] = {};
  EXPECT_EQ(OpenArchive(block, 16, 4, nullptr), nullptr);
  // The null return carries no reason, so the code has to be read from LastReadResult right after
  // the call.
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
  EXPECT_EQ(OpenArchive(block, 16, 0, nullptr), nullptr);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
  EXPECT_EQ(CreateArchive(block, 16, 4, nullptr), nullptr);
  EXPECT_EQ(LastWriteResult.load(), ArchiveBadArguments);
  // A live writer is needed here: with a null handle the same code would come back whatever the
  // kind, as the first test shows.
  ArchiveHandle writer = CreateArchiveInMemory(nullptr, 4096, nullptr);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(AddArchiveItem(writer, u"a", block, 16, 5), ArchiveBadArguments);
  EXPECT_EQ(AddArchiveItem(writer, u"a", block, 16, 0), ArchiveBadArguments);
  CloseArchiveWriter(writer);

  Bytes archiveBytes = WriteMemoryArchive({{"a.txt", ToBytes("abc")}});
  ArchiveHandle reader = OpenArchiveMemory(archiveBytes.data(), static_cast<DWORD>(archiveBytes.size()), nullptr);
  ASSERT_NE(reader, nullptr);
  // The reader is live, item 0 exists and the buffer has room for its three bytes, so only the
  // kind 4 is left to refuse.
  EXPECT_EQ(ExtractArchiveItem(reader, 0, block, 16, 4), ArchiveBadArguments);
  CloseArchiveReader(reader);
}

}  // namespace
}  // namespace zip_test
