// Extraction into files (folders made on the way, bounded paths, plain attributes),
// handles and memory pieces; damaged, truncated and climbing archives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "tests/zip/raw_zip.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"
#include "zip/archive_source.h"

namespace zip_test {
namespace {

// Fixture for the extraction tests: Open turns a byte vector into a reader over memory, and
// TreeEntries lists what extraction left on the host side, so that a test can compare the whole
// tree and not just the file it expects.
class ReaderExtract : public ZipTest {
 protected:
  // One archive at a time: a second Open replaces bytes_, so the tests that open several close the
  // earlier reader first.
  ArchiveHandle Open(const Bytes& bytes) {
    // The bytes are copied into the fixture before their address is taken. Callers pass
    // temporaries, which die at the end of the calling statement, while the reader is used after
    // it.
    bytes_ = bytes;
    return OpenArchiveMemory(bytes_.data(), static_cast<DWORD>(bytes_.size()), nullptr);
  }
  // Every entry under the file tree, as paths relative to it.
  std::vector<std::string> TreeEntries() {
    std::vector<std::string> entries;
    std::string fs = root_ + "/fs";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fs)) {
      // The extra 1 drops the separator after the prefix, so "<root>/fs/out/deep" becomes
      // "out/deep".
      std::string path = entry.path().string().substr(fs.size() + 1);
      // Files of this name are left out at any depth; otherwise they would turn up in lists that
      // name extracted entries alone.
      if (entry.path().filename() != ".kelo-attrs") entries.push_back(path);
    }
    // Directory iteration has no specified order, and the tests compare against sorted literal
    // lists.
    std::sort(entries.begin(), entries.end());
    return entries;
  }
  Bytes bytes_;
};

TEST_F(ReaderExtract, FoldersOfTheTargetAreCreated) {
  Bytes png = NoiseBytes(5000, 4);
  ArchiveHandle archive = Open(WriteMemoryArchive({{"1.png", png}}));
  ASSERT_NE(archive, nullptr);
  // The extraction folder itself exists beforehand, but "gfx" and "clock" do not: the extraction
  // has to make both levels below it.
  MakeHostFolder("\\Program Files\\Kelo");
  ASSERT_EQ(SetExtractFolder(archive, u"\\Program Files\\Kelo"), ArchiveSuccess);
  // The target is written with forward slashes and read back with backslashes, so both separators
  // must lead to the same file.
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"gfx/clock/1.png"), ArchiveSuccess);
  EXPECT_EQ(ReadHostFile("\\Program Files\\Kelo\\gfx\\clock\\1.png"), png);
  CloseArchiveReader(archive);
}

TEST_F(ReaderExtract, FolderItems) {
  ArchiveHandle archive = Open(WriteMemoryArchive({{"gfx/clock/", {}}, {"a.txt", ToBytes("a")}}));
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(SetExtractFolder(archive, u"\\out"), ArchiveSuccess);
  // The trailing slash makes the target a folder: the success here must leave a directory and not
  // an empty file named "clock".
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"gfx/clock/"), ArchiveSuccess);
  EXPECT_TRUE(std::filesystem::is_directory(Host("\\out\\gfx\\clock")));
  // Into a handle a folder is nothing at all.
  WriteHostFile("\\h.bin", Bytes{});
  HANDLE file = CreateFileW(u"\\h.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(ExtractItemToHandle(archive, 0, file), ArchiveSuccess);
  CloseHandle(file);
  EXPECT_TRUE(ReadHostFile("\\h.bin").empty());
  // A folder that cannot be made (a file is in its way) is reported.
  WriteHostFile("\\blocked", ToBytes("file"));
  // With the root as extraction folder, "blocked/clock/" runs into the file "blocked" written
  // above, so the first level can be neither made nor entered.
  ASSERT_EQ(SetExtractFolder(archive, u"\\"), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"blocked/clock/"), ArchiveCannotOpen);
  CloseArchiveReader(archive);
}

TEST_F(ReaderExtract, IntoAHandleFromItsPosition) {
  Bytes text = TextBytes(40000);
  ArchiveHandle archive = Open(WriteMemoryArchive({{"t.txt", text}}));
  ASSERT_NE(archive, nullptr);
  WriteHostFile("\\h.bin", ToBytes("HEAD"));
  HANDLE file = CreateFileW(u"\\h.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Without this move the handle would stand at 0 and the text would overwrite "HEAD". From the
  // end, the file must grow to 4 + 40000 bytes.
  SetFilePointer(file, 0, nullptr, FILE_END);
  EXPECT_EQ(ExtractItemToHandle(archive, 0, file), ArchiveSuccess);
  CloseHandle(file);
  Bytes expected = ToBytes("HEAD");
  expected.insert(expected.end(), text.begin(), text.end());
  EXPECT_EQ(ReadHostFile("\\h.bin"), expected);
  EXPECT_EQ(ExtractItemToHandle(archive, 0, nullptr), ArchiveBadArguments);
  // The archive holds one item, so index 1 is the first one out of range.
  EXPECT_EQ(ExtractItemToHandle(archive, 1, file), ArchiveBadArguments);
  CloseArchiveReader(archive);
}

// Reading 250 bytes through a 100-byte buffer takes three calls: 100, 100 and 50. The first two
// answer ArchiveMoreData because bytes remain, the last ArchiveSuccess. The reader keeps the
// position between calls, so the caller passes no offset.
TEST_F(ReaderExtract, MemoryPieceByPiece) {
  Bytes data = TextBytes(250);
  for (bool stored : {true, false}) {
    // The two turns differ in the item's extension alone, which is how the test asks the writer
    // for a stored or a compressed item.
    ArchiveHandle archive = Open(WriteMemoryArchive({{stored ? "d.zip" : "d.txt", data}}));
    ASSERT_NE(archive, nullptr);
    uint8_t piece[100];
    Bytes got;
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
    got.insert(got.end(), piece, piece + 100);
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
    got.insert(got.end(), piece, piece + 100);
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveSuccess);
    // Just 50 bytes of this piece are new; the rest of the buffer still holds the end of the piece
    // before it.
    got.insert(got.end(), piece, piece + 50);
    EXPECT_EQ(got, data);
    // An information query closes the item: the next piece is its beginning again.
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
    ArchiveItemInfo info;
    EXPECT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveSuccess);
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 100), ArchiveMoreData);
    // Had the query left the item open, this piece would be bytes 100 to 199. Comparing with the
    // start of the data proves that reading began again.
    EXPECT_TRUE(std::equal(piece, piece + 100, data.begin()));
    EXPECT_EQ(ExtractItemToMemory(archive, 0, nullptr, 100), ArchiveBadArguments);
    EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 0), ArchiveBadArguments);
    EXPECT_EQ(ExtractItemToMemory(archive, 1, piece, 100), ArchiveBadArguments);
    // GetArchiveItemInfo takes -1 as a request for the item count; here it is an index out of
    // range like any other.
    EXPECT_EQ(ExtractItemToMemory(archive, -1, piece, 100), ArchiveBadArguments);
    CloseArchiveReader(archive);
  }
}

// An empty item is finished by its first call: the answer is ArchiveSuccess, not ArchiveMoreData,
// whether the item is stored or deflated.
TEST_F(ReaderExtract, EmptyItems) {
  ArchiveHandle archive = Open(BuildRawZip({{.name = "empty.txt"}, {.name = "empty.bin", .deflate = true}}));
  ASSERT_NE(archive, nullptr);
  uint8_t piece[16];
  EXPECT_EQ(ExtractItemToMemory(archive, 0, piece, 16), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToMemory(archive, 1, piece, 16), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 1, u"e.bin"), ArchiveSuccess);
  // The file must exist although there was nothing to write into it.
  EXPECT_TRUE(HostExists("\\e.bin"));
  EXPECT_TRUE(ReadHostFile("\\e.bin").empty());
  CloseArchiveReader(archive);
}

// An archive inside a file after other bytes, larger than the source's read buffer, read
// through a handle: items of every size, each read whole in an order that jumps back and
// forth across the buffer, and pieces of one item between information queries of others.
TEST_F(ReaderExtract, ArchiveInAFileReadThroughAHandleInAnyOrder) {
  std::vector<std::pair<std::string, Bytes>> items;
  // Odd items are noise and even ones text, and every third one is a ".zip", so content and
  // extension vary independently. Sizes run from 7 bytes for item 0 to 300007 for item 10.
  for (int i = 0; i < 12; ++i)
    items.push_back({"i" + std::to_string(i) + (i % 3 == 0 ? ".zip" : ".bin"),
                     i % 2 ? NoiseBytes(size_t(9000 * i + 1), uint32_t(i)) : TextBytes(size_t(30000 * i + 7))});
  Bytes file = ToBytes("PREFIX-BYTES");
  const Bytes archiveBytes = WriteMemoryArchive(items);
  // With a smaller archive the jumps below could stay within one or two fills of the buffer and
  // would prove nothing about refilling it.
  ASSERT_GT(archiveBytes.size(), 2 * size_t(kArchiveSourceBufferLength));
  file.insert(file.end(), archiveBytes.begin(), archiveBytes.end());
  WriteHostFile("\\in.bin", file);
  HANDLE input = CreateFileW(u"\\in.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(input, INVALID_HANDLE_VALUE);
  // 12 is the length of "PREFIX-BYTES". The archive begins where the handle stands, so the offsets
  // stored in it must be counted from there and not from the start of the file.
  SetFilePointer(input, 12, nullptr, FILE_BEGIN);
  ArchiveHandle archive = OpenArchiveHandle(input, nullptr);
  ASSERT_NE(archive, nullptr);
  // All twelve items occur, with long jumps both ways, and item 1 twice in a row to cover reading
  // again what was just read.
  for (int i : {11, 0, 7, 3, 10, 1, 1, 5, 9, 2, 8, 4, 6}) {
    // The buffer is one byte longer than the item, 8 bytes for the 7 of item 0, so a single call
    // has room to spare and can end in ArchiveSuccess. The spare byte is dropped before the
    // comparison.
    Bytes got(items[size_t(i)].second.size() + 1);
    ArchiveResult result = ExtractItemToMemory(archive, i, got.data(), static_cast<DWORD>(got.size()));
    EXPECT_EQ(result, ArchiveSuccess) << "item " << i;
    got.pop_back();
    EXPECT_EQ(got, items[size_t(i)].second) << "item " << i;
  }
  uint8_t piece[1000];
  ArchiveItemInfo info;
  // Item 9 has 9000 * 9 + 1 = 81001 bytes, so a piece of 1000 leaves it open when the query for
  // item 2 comes in between.
  EXPECT_EQ(ExtractItemToMemory(archive, 9, piece, sizeof piece), ArchiveMoreData);
  EXPECT_TRUE(std::equal(piece, piece + sizeof piece, items[9].second.begin()));
  EXPECT_EQ(GetArchiveItemInfo(archive, 2, &info), ArchiveSuccess);
  EXPECT_EQ(info.uncompressedSize, items[2].second.size());
  // The query about another item also closes item 9, so this piece is its first 1000 bytes again.
  EXPECT_EQ(ExtractItemToMemory(archive, 9, piece, sizeof piece), ArchiveMoreData);
  EXPECT_TRUE(std::equal(piece, piece + sizeof piece, items[9].second.begin()));
  CloseArchiveReader(archive);
  // The reader reads through this handle, so the handle is closed after the reader.
  CloseHandle(input);
}

// An archive comment longer than the source's read buffer puts the end record far from the
// file's end: the core steps back to it across buffer boundaries, and the items read whole.
TEST_F(ReaderExtract, LongArchiveCommentReadThroughAFile) {
  const std::vector<std::pair<std::string, Bytes>> items = {{"a.txt", TextBytes(70000)},
                                                            {"b.bin", NoiseBytes(3000, 7)}};
  // The length field of the end record has 16 bits, so a comment can have at most 65535 bytes;
  // 65000 comes close to that.
  for (size_t commentLength : {size_t(1), size_t(kArchiveSourceBufferLength) + 1000, size_t(65000)}) {
    Bytes file = WriteMemoryArchive(items);
    // An end record without a comment takes 22 bytes, and its last two bytes, changed below, are
    // the comment's length.
    ASSERT_GE(file.size(), 22u);
    // The length is stored low byte first: 65000 is 0xFDE8, so 0xE8 goes here and 0xFD into the
    // last byte. This must happen before the comment is appended, while the record still ends the
    // file.
    file[file.size() - 2] = uint8_t(commentLength & 0xFF);
    file[file.size() - 1] = uint8_t(commentLength >> 8);
    // Lowercase letters cannot form the "PK" that starts a record's signature, so the backward
    // search meets no false end record in the comment.
    for (size_t i = 0; i < commentLength; ++i) file.push_back(uint8_t('a' + i % 26));
    WriteHostFile("\\c.zip", file);
    ArchiveHandle archive = OpenArchiveFile(u"\\c.zip", nullptr);
    ASSERT_NE(archive, nullptr) << commentLength;
    for (int i : {1, 0, 1}) {
      Bytes got(items[size_t(i)].second.size() + 1);
      EXPECT_EQ(ExtractItemToMemory(archive, i, got.data(), static_cast<DWORD>(got.size())), ArchiveSuccess);
      got.pop_back();
      EXPECT_EQ(got, items[size_t(i)].second) << commentLength << " item " << i;
    }
    CloseArchiveReader(archive);
  }
}

TEST_F(ReaderExtract, HandleThatCannotSeek) {
  // A pipe gives a valid descriptor that can be read but has no position to move.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // With the writing end closed, a read would meet the end of the data at once and not wait for
  // ever.
  close(fds[1]);
  HANDLE input = platform::AdoptHostDescriptor(fds[0], GENERIC_READ);
  EXPECT_EQ(OpenArchiveHandle(input, nullptr), nullptr);
  // The open call returns just a null handle, so the reason for the failure is taken from
  // LastReadResult.
  EXPECT_EQ(LastReadResult.load(), ArchiveCannotSeek);
  CloseHandle(input);
  // A null handle is told apart from one that cannot seek: the first is a bad argument, the second
  // a property of the file behind it.
  EXPECT_EQ(OpenArchiveHandle(nullptr, nullptr), nullptr);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
}

TEST_F(ReaderExtract, ExtractionFolder) {
  ArchiveHandle archive = Open(WriteMemoryArchive({{"f.txt", ToBytes("f")}}));
  ASSERT_NE(archive, nullptr);
  MakeHostFolder("\\Program Files\\x");
  ASSERT_EQ(SetExtractFolder(archive, u"\\Program Files\\x"), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"f.txt"), ArchiveSuccess);
  EXPECT_TRUE(HostExists("\\Program Files\\x\\f.txt"));
  MakeHostFolder("\\Storage");
  // This folder ends in a separator and the one above did not; both must join with "f.txt" through
  // exactly one.
  ASSERT_EQ(SetExtractFolder(archive, u"\\Storage\\"), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"f.txt"), ArchiveSuccess);
  EXPECT_TRUE(HostExists("\\Storage\\f.txt"));
  // A missing extraction folder is made (one level).
  ASSERT_EQ(SetExtractFolder(archive, u"/new/"), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"f.txt"), ArchiveSuccess);
  EXPECT_TRUE(HostExists("\\new\\f.txt"));
  ASSERT_EQ(SetExtractFolder(archive, u""), ArchiveSuccess);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"root.txt"), ArchiveSuccess);
  EXPECT_TRUE(HostExists("\\root.txt"));
  // Absolute targets leave the extraction folder aside.
  ASSERT_EQ(SetExtractFolder(archive, u"\\Storage"), ArchiveSuccess);
  MakeHostFolder("\\abs");
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"\\abs\\f.txt"), ArchiveSuccess);
  EXPECT_TRUE(HostExists("\\abs\\f.txt"));
  CloseArchiveReader(archive);
}

TEST_F(ReaderExtract, ExtractionFolderLengths) {
  ArchiveHandle archive = Open(WriteMemoryArchive({{"f", ToBytes("f")}}));
  ASSERT_NE(archive, nullptr);
  // 258 units, the leading backslash included, is the longest folder accepted without a closing
  // separator: with one added it comes to 259.
  std::u16string folder258(258, u'a');
  folder258[0] = u'\\';
  EXPECT_EQ(SetExtractFolder(archive, folder258.c_str()), ArchiveSuccess);
  // One unit more would make 260 with the separator, so the folder is refused.
  std::u16string folder259 = folder258 + u"a";
  EXPECT_EQ(SetExtractFolder(archive, folder259.c_str()), ArchiveBadArguments);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
  // A separator already present is not counted twice: 258 + 1 = 259 units pass, while 259 + 1 =
  // 260 below do not.
  std::u16string ending259 = folder258 + u"\\";
  EXPECT_EQ(SetExtractFolder(archive, ending259.c_str()), ArchiveSuccess);
  std::u16string ending260 = folder259 + u"\\";
  EXPECT_EQ(SetExtractFolder(archive, ending260.c_str()), ArchiveBadArguments);
  // A target that would pass 259 units is refused before anything is made.
  std::u16string folder200 = u"\\" + std::u16string(199, u'd');
  ASSERT_EQ(SetExtractFolder(archive, folder200.c_str()), ArchiveSuccess);
  // This name has 30 + 1 + 29 = 60 units. Joined to the folder's 200 and a separator it makes 261,
  // over the limit.
  std::u16string name = std::u16string(30, u's') + u"/" + std::u16string(29, u'n');
  EXPECT_EQ(ExtractItemToFile(archive, 0, name.c_str()), ArchiveCannotOpen);
  // The tree is also empty because setting an extraction folder makes nothing: the folders
  // accepted above were never created.
  EXPECT_TRUE(TreeEntries().empty());
  CloseArchiveReader(archive);
}

TEST_F(ReaderExtract, ExtractedFilesCarryTheArchiveBitOnly) {
  ArchiveHandle archive =
      Open(BuildRawZip({{.name = "locked.txt", .data = ToBytes("one"), .versionMadeBy = 0x0014, .externalAttributes = 0x27}}));
  ASSERT_NE(archive, nullptr);
  ArchiveItemInfo info;
  ASSERT_EQ(GetArchiveItemInfo(archive, 0, &info), ArchiveSuccess);
  // The information reports the stored attributes unchanged: 0x27 is read-only, hidden, system and
  // archive. Dropping all but the archive bit happens on extraction.
  EXPECT_EQ(info.attributes, 0x27u);
  ASSERT_EQ(ExtractItemToFile(archive, 0, u"locked.txt"), ArchiveSuccess);
  EXPECT_EQ(GetFileAttributesW(u"\\locked.txt"), FILE_ATTRIBUTE_ARCHIVE);
  // So that the next extraction over it works.
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"locked.txt"), ArchiveSuccess);
  EXPECT_EQ(ReadHostFile("\\locked.txt"), ToBytes("one"));
  CloseArchiveReader(archive);
}

// The data itself is intact and just the recorded checksum is wrong, so the mismatch can show only
// once the whole item has been read. File and memory extraction must both report it, for stored
// and for deflated data.
TEST_F(ReaderExtract, CrcMismatchIsReported) {
  Bytes text = TextBytes(3000);
  for (bool deflate : {false, true}) {
    ArchiveHandle archive = Open(BuildRawZip({{.name = "bad.txt", .data = text, .deflate = deflate, .wrongCrc = true}}));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(ExtractItemToFile(archive, 0, u"bad.txt"), ArchiveFlationFailed) << deflate;
    ArchiveResult result;
    ExtractWhole(archive, 0, &result);
    EXPECT_EQ(result, ArchiveFlationFailed) << deflate;
    CloseArchiveReader(archive);
  }
}

TEST_F(ReaderExtract, DamagedData) {
  Bytes text = TextBytes(20000);
  Bytes bytes = BuildRawZip({{.name = "d.txt", .data = text, .deflate = true}});
  // Scramble the middle of the deflated data.
  size_t data = 30 + 5;
  // The data starts at 35, after a 30-byte local header and the 5 bytes of "d.txt", so this
  // changes bytes 55 to 94. The headers stay whole, which is why the archive still opens and the
  // extraction is what fails.
  for (size_t i = data + 20; i < data + 60; ++i) bytes[i] ^= 0x5A;
  ArchiveHandle archive = Open(bytes);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"d.txt"), ArchiveFlationFailed);
  ArchiveResult result;
  ExtractWhole(archive, 0, &result);
  EXPECT_EQ(result, ArchiveFlationFailed);
  CloseArchiveReader(archive);
  // A stored item that claims more bytes than it has.
  archive = Open(BuildRawZip({{.name = "s.txt", .data = ToBytes("short"), .uncompressedSizeDelta = 10}}));
  ASSERT_NE(archive, nullptr);
  // The item holds 5 bytes and claims 5 + 10 = 15, so the data runs out before the promised size
  // is reached.
  EXPECT_EQ(ExtractItemToFile(archive, 0, u"s.txt"), ArchiveFlationFailed);
  CloseArchiveReader(archive);
}

TEST_F(ReaderExtract, TruncatedAndForeignArchives) {
  Bytes whole = WriteMemoryArchive({{"a.txt", TextBytes(2000)}, {"b.txt", TextBytes(100)}});
  // Each proper prefix of the archive is tried. As the end record comes last, every cut takes away
  // at least a part of it, and the open must fail there and not at a later extraction.
  for (size_t cut = 1; cut < whole.size(); ++cut) {
    Bytes truncated(whole.begin(), whole.begin() + cut);
    EXPECT_EQ(OpenArchiveMemory(truncated.data(), static_cast<DWORD>(cut), nullptr), nullptr) << cut;
    EXPECT_EQ(LastReadResult.load(), ArchiveCannotOpen) << cut;
  }
  Bytes text = TextBytes(5000);
  EXPECT_EQ(OpenArchiveMemory(text.data(), static_cast<DWORD>(text.size()), nullptr), nullptr);
  EXPECT_EQ(LastReadResult.load(), ArchiveCannotOpen);
  // A null pointer with a length is a bad argument, while unusable bytes give ArchiveCannotOpen.
  EXPECT_EQ(OpenArchiveMemory(nullptr, 10, nullptr), nullptr);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
  EXPECT_EQ(OpenArchiveFile(u"", nullptr), nullptr);
  EXPECT_EQ(LastReadResult.load(), ArchiveBadArguments);
}

TEST_F(ReaderExtract, ClimbingNamesStayInTheFolder) {
  std::vector<RawItem> items = {
      {.name = "../evil1.txt", .data = ToBytes("1")},
      {.name = "/abs/evil2.txt", .data = ToBytes("2")},
      {.name = "C:\\evil3.txt", .data = ToBytes("3")},
      {.name = "a/../../evil4.txt", .data = ToBytes("4")},
      {.name = "..\\..\\sub\\evil5.txt", .data = ToBytes("5")},
      {.name = "..", .data = ToBytes("6")},
  };
  WriteHostFile("\\slip.zip", BuildRawZip(items));
  // The extraction folder lies two levels down, so a name that climbed one or two levels would
  // still land inside the tree and show up in TreeEntries.
  MakeHostFolder("\\out\\deep");
  ArchiveHandle archive = OpenArchiveFile(u"\\slip.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  ASSERT_EQ(SetExtractFolder(archive, u"\\out\\deep"), ArchiveSuccess);
  for (int32_t i = 0; i < 6; ++i) {
    ArchiveItemInfo info;
    ASSERT_EQ(GetArchiveItemInfo(archive, i, &info), ArchiveSuccess);
    // The target is info.name, the name already made safe, and that matters: an absolute target
    // sets the extraction folder aside. "/abs/evil2.txt" arrives as "abs/evil2.txt" and
    // "C:\evil3.txt" as "evil3.txt", so both stay relative.
    ArchiveResult result = ExtractItemToFile(archive, i, info.name);
    // ".." names the extraction folder's parent, a folder: it cannot be made a file.
    EXPECT_EQ(result, i == 5 ? ArchiveCannotOpen : ArchiveSuccess) << i;
  }
  CloseArchiveReader(archive);
  std::vector<std::string> expected = {
      "out", "out/deep", "out/deep/abs", "out/deep/abs/evil2.txt", "out/deep/evil1.txt", "out/deep/evil3.txt",
      "out/deep/evil4.txt", "out/deep/sub", "out/deep/sub/evil5.txt", "slip.zip"};
  // The exact list also shows what must be missing: there is no folder "a" from
  // "a/../../evil4.txt", and nothing in "out" beside "deep". "slip.zip" is the archive itself.
  EXPECT_EQ(TreeEntries(), expected);
}

}  // namespace
}  // namespace zip_test
