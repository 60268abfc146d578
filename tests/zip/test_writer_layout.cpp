// The records the writer lays out: local headers, central entries, flags, methods,
// data descriptors on outputs that cannot seek, and the end record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

#include <zlib.h>

#include "platform/files/files.h"
#include "platform/kernel/handles.h"
#include "tests/zip/zip_fixture.h"
#include "zip/archive.h"

namespace zip_test {
namespace {

// The fields of one item as both its records hold them.
struct ItemRecords {
  uint16_t localFlags, localMethod, centralFlags, centralMethod;
  // The local copies can differ from the central ones: on an output that cannot seek, the CRC and
  // the compressed size are not yet known when the local header goes out.
  uint32_t localCrc, localCompressed, localUncompressed;
  uint32_t centralCrc, centralCompressed, centralUncompressed;
  uint32_t externalAttributes, localOffset;
  uint16_t versionMadeBy;
  std::string name;
  size_t dataOffset;  // first byte after the local header
  size_t centralOffset;
};

// Walks the central directory from the end record.
std::vector<ItemRecords> ParseArchive(const Bytes& bytes, uint16_t* entryCount = nullptr) {
  std::vector<ItemRecords> items;
  // The end record is taken to be the last 22 bytes, which holds only for an archive without a
  // comment. bytes must be at least that long.
  size_t end = bytes.size() - 22;
  EXPECT_EQ(Le32(bytes, end), 0x06054B50u);
  uint16_t count = Le16(bytes, end + 10);
  if (entryCount) *entryCount = count;
  // This offset counts from the start of the archive, so bytes must begin there, with nothing in
  // front.
  size_t at = Le32(bytes, end + 16);
  for (uint16_t i = 0; i < count; ++i) {
    ItemRecords item{};
    EXPECT_EQ(Le32(bytes, at), 0x02014B50u);
    item.centralOffset = at;
    item.versionMadeBy = Le16(bytes, at + 4);
    item.centralFlags = Le16(bytes, at + 8);
    item.centralMethod = Le16(bytes, at + 10);
    item.centralCrc = Le32(bytes, at + 16);
    item.centralCompressed = Le32(bytes, at + 20);
    item.centralUncompressed = Le32(bytes, at + 24);
    uint16_t nameLength = Le16(bytes, at + 28);
    uint16_t extraLength = Le16(bytes, at + 30);
    item.externalAttributes = Le32(bytes, at + 38);
    item.localOffset = Le32(bytes, at + 42);
    item.name.assign(bytes.begin() + at + 46, bytes.begin() + at + 46 + nameLength);
    // The central "UT" field is 9 bytes: 4 for tag and length, 1 for flags and 4 for a single
    // time.
    EXPECT_EQ(extraLength, 9);
    // An entry is 46 fixed bytes plus name and extra field. An entry comment is not counted, so
    // the walk relies on entries having none.
    at += 46 + nameLength + extraLength;
    size_t local = item.localOffset;
    EXPECT_EQ(Le32(bytes, local), 0x04034B50u);
    item.localFlags = Le16(bytes, local + 6);
    item.localMethod = Le16(bytes, local + 8);
    item.localCrc = Le32(bytes, local + 14);
    item.localCompressed = Le32(bytes, local + 18);
    item.localUncompressed = Le32(bytes, local + 22);
    // The local "UT" field holds three times, so it is 4 + 1 + 3 * 4 = 17 bytes.
    EXPECT_EQ(Le16(bytes, local + 28), 17);
    item.dataOffset = local + 30 + Le16(bytes, local + 26) + 17;
    items.push_back(item);
  }
  return items;
}

class WriterLayout : public ZipTest {};

TEST_F(WriterLayout, FileAddedByNameToANewFile) {
  Bytes picture = NoiseBytes(3000, 1);
  picture.insert(picture.end(), 3000, 0x11);  // something deflate can shrink
  WriteHostFile("\\src\\a.png", picture);
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  // The name is given with a backslash, but the archive must hold it with a forward slash, as
  // checked below.
  EXPECT_EQ(AddFileToArchive(archive, u"gfx\\a.png", u"\\src\\a.png"), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = ReadHostFile("\\out.zip");
  std::vector<ItemRecords> items = ParseArchive(bytes);
  ASSERT_EQ(items.size(), 1u);
  const ItemRecords& item = items[0];
  EXPECT_EQ(item.name, "gfx/a.png");
  // Bit 1 goes with the deflate method. Bit 3 is clear, so the sizes and CRC are in the local
  // header itself and no descriptor follows the data.
  EXPECT_EQ(item.localFlags, 2);
  EXPECT_EQ(item.centralFlags, 2);
  EXPECT_EQ(item.localMethod, 8);
  EXPECT_EQ(item.centralMethod, 8);
  EXPECT_EQ(item.versionMadeBy, 0x0B17);
  EXPECT_EQ(item.localOffset, 0u);
  uint32_t crc = static_cast<uint32_t>(crc32(0, picture.data(), static_cast<uInt>(picture.size())));
  EXPECT_EQ(item.localCrc, crc);
  EXPECT_EQ(item.centralCrc, crc);
  EXPECT_EQ(item.localUncompressed, picture.size());
  EXPECT_EQ(item.centralUncompressed, picture.size());
  // The compressed size is known only after the data is written, so equal values show that the
  // local header was filled in afterwards.
  EXPECT_EQ(item.localCompressed, item.centralCompressed);
  EXPECT_LT(item.centralCompressed, picture.size());
  // No data descriptor: the central directory follows the data at once.
  EXPECT_EQ(item.dataOffset + item.centralCompressed, item.centralOffset);
  // Regular file, owner read and write, DOS archive bit.
  EXPECT_EQ(item.externalAttributes, 0x81800020u);
}

TEST_F(WriterLayout, CompressedSuffixesAreStored) {
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  Bytes data = TextBytes(2000);
  const char* names[] = {"x.ZIP", "x.zip.bak", "t.tgz", "a.Gz", "b.z", "noext", "dir.gz/file"};
  for (const char* name : names)
    EXPECT_EQ(AddMemoryToArchive(archive, Wide(name).c_str(), data.data(), static_cast<DWORD>(data.size())),
              ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  std::vector<ItemRecords> items = ParseArchive(ReadHostFile("\\out.zip"));
  ASSERT_EQ(items.size(), 7u);
  // The methods stand in the order of names: 0 is stored, 8 is deflated. "x.zip.bak", "noext" and
  // "dir.gz/file" are deflated because their names do not end in a stored suffix.
  const uint16_t methods[] = {0, 8, 0, 0, 0, 8, 8};
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].centralMethod, methods[i]) << items[i].name;
    EXPECT_EQ(items[i].localFlags, methods[i] == 0 ? 0 : 2) << items[i].name;
    // For a deflated item this compares the size with itself, so only stored items are really
    // tested: their 2000 bytes must stay 2000.
    EXPECT_EQ(items[i].centralCompressed, methods[i] == 0 ? data.size() : items[i].centralCompressed);
  }
}

TEST_F(WriterLayout, FolderEntry) {
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFolderToArchive(archive, u"gfx"), ArchiveSuccess);
  // This name already ends in a separator, which becomes the closing slash, while "gfx" gets one
  // added. Neither may end up with two.
  EXPECT_EQ(AddFolderToArchive(archive, u"gfx\\clock\\"), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = ReadHostFile("\\out.zip");
  std::vector<ItemRecords> items = ParseArchive(bytes);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "gfx/");
  EXPECT_EQ(items[1].name, "gfx/clock/");
  for (const ItemRecords& item : items) {
    EXPECT_EQ(item.centralMethod, 0);
    EXPECT_EQ(item.centralCompressed, 0u);
    EXPECT_EQ(item.centralUncompressed, 0u);
    EXPECT_EQ(item.localFlags, 0);
    // The upper half 0x41C0 is the Unix mode of a folder that its owner may read, write and enter
    // (octal 700). The low 0x10 is the DOS folder bit.
    EXPECT_EQ(item.externalAttributes, 0x41C00010u);
  }
  // Header, name and its "UT" field, nothing else.
  EXPECT_EQ(items[1].localOffset, 30u + 4 + 17);
}

TEST_F(WriterLayout, TimeFieldsHoldTheThreeTimes) {
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  ASSERT_NE(archive, nullptr);
  EXPECT_EQ(AddFolderToArchive(archive, u"f"), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = ReadHostFile("\\out.zip");
  // Local field right after the name "f/".
  size_t local = 30 + 2;
  EXPECT_EQ(bytes[local], 'U');
  EXPECT_EQ(bytes[local + 1], 'T');
  // The length leaves out the 4 bytes of tag and length: 1 flag byte and three times of 4 bytes
  // make 13.
  EXPECT_EQ(Le16(bytes, local + 2), 13);
  // 7 sets the three lowest bits, one each for the modification, access and creation times.
  EXPECT_EQ(bytes[local + 4], 7);
  uint32_t modification = Le32(bytes, local + 5);
  // A folder added by name has no file to take times from, so all three are the moment of the add.
  EXPECT_EQ(Le32(bytes, local + 9), modification);
  EXPECT_EQ(Le32(bytes, local + 13), modification);
  // The manual clock's day: 1 Jun 2009 12:00 (zone bias 0).
  EXPECT_EQ(modification, kManualClockUnixSeconds);
  std::vector<ItemRecords> items = ParseArchive(bytes);
  // The entry's extra field comes after its 46 fixed bytes and the 2 of the name "f/".
  size_t central = items[0].centralOffset + 46 + 2;
  EXPECT_EQ(bytes[central], 'U');
  EXPECT_EQ(Le16(bytes, central + 2), 5);
  // The flags still say 7 although only the modification time follows here. They describe the
  // local field, so a parser must go by the length of 5 to know what is present.
  EXPECT_EQ(bytes[central + 4], 7);
  EXPECT_EQ(Le32(bytes, central + 5), modification);
}

// A handle to read that cannot seek: a pipe filled with `data` and then closed.
HANDLE PipeInput(const Bytes& data) {
  int fds[2];
  if (pipe(fds) != 0) return nullptr;
  // Small items only: the pipe's buffer holds them whole.
  if (write(fds[1], data.data(), data.size()) != static_cast<ssize_t>(data.size())) return nullptr;
  // With the write end closed, a reader gets the buffered bytes and then the end of the stream,
  // instead of waiting for more.
  close(fds[1]);
  return platform::AdoptHostDescriptor(fds[0], GENERIC_READ);
}

TEST_F(WriterLayout, OutputThatCannotSeekGetsDataDescriptors) {
  PipeOutput pipe;
  ASSERT_NE(pipe.handle(), nullptr);
  ArchiveHandle archive = CreateArchiveOnHandle(pipe.handle(), nullptr);
  ASSERT_NE(archive, nullptr);
  Bytes text = TextBytes(5000);
  Bytes stored = NoiseBytes(700, 2);
  EXPECT_EQ(AddMemoryToArchive(archive, u"a.txt", text.data(), static_cast<DWORD>(text.size())), ArchiveSuccess);
  // A stored item of known size is accepted.
  EXPECT_EQ(AddMemoryToArchive(archive, u"b.zip", stored.data(), static_cast<DWORD>(stored.size())), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = pipe.Finish();
  std::vector<ItemRecords> items = ParseArchive(bytes);
  ASSERT_EQ(items.size(), 2u);
  const ItemRecords& deflated = items[0];
  // 8 is flag bit 3: the CRC and sizes follow the data in a descriptor.
  EXPECT_EQ(deflated.localFlags, 8);
  EXPECT_EQ(deflated.centralFlags, 8);
  EXPECT_EQ(deflated.localCrc, 0u);
  EXPECT_EQ(deflated.localCompressed, 0u);
  // The size of a memory block is known beforehand, so it can be in the header even though the CRC
  // and the compressed size are still 0.
  EXPECT_EQ(deflated.localUncompressed, text.size());
  uint32_t crc = static_cast<uint32_t>(crc32(0, text.data(), static_cast<uInt>(text.size())));
  EXPECT_EQ(deflated.centralCrc, crc);
  // The descriptor comes right after the compressed data and is 16 bytes long: signature, CRC,
  // compressed size and uncompressed size. The next local header must therefore start at
  // descriptor + 16.
  size_t descriptor = deflated.dataOffset + deflated.centralCompressed;
  EXPECT_EQ(Le32(bytes, descriptor), 0x08074B50u);
  EXPECT_EQ(Le32(bytes, descriptor + 4), crc);
  EXPECT_EQ(Le32(bytes, descriptor + 8), deflated.centralCompressed);
  EXPECT_EQ(Le32(bytes, descriptor + 12), text.size());
  EXPECT_EQ(items[1].localOffset, descriptor + 16);
  // Storing leaves the size unchanged, so the compressed size can already be announced in the
  // local header, unlike that of the deflated item.
  EXPECT_EQ(items[1].localCompressed, stored.size());
  EXPECT_EQ(items[1].centralCompressed, stored.size());
  // Bit 3 is set for the stored item as well, as its CRC is also known only after the data.
  EXPECT_EQ(items[1].centralFlags, 8);

  // What was written through the pipe reads back.
  ArchiveHandle reader = OpenArchiveMemory(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(reader, 0, &result), text);
  EXPECT_EQ(result, ArchiveSuccess);
  EXPECT_EQ(ExtractWhole(reader, 1, &result), stored);
  EXPECT_EQ(result, ArchiveSuccess);
  CloseArchiveReader(reader);
}

TEST_F(WriterLayout, StoredStreamOfUnknownSizeOnAnOutputThatCannotSeek) {
  PipeOutput pipe;
  ArchiveHandle archive = CreateArchiveOnHandle(pipe.handle(), nullptr);
  ASSERT_NE(archive, nullptr);
  HANDLE input = PipeInput(ToBytes("not empty"));
  ASSERT_NE(input, nullptr);
  // The ".gz" name asks for storing, but a stream brings no size. The 9 bytes that arrive
  // contradict what the header announced, and on a pipe that header cannot be corrected any more.
  EXPECT_EQ(AddStreamToArchive(archive, u"s.gz", input), ArchiveMindChanged);
  CloseHandle(input);
  // Its size given, the same kind of input is accepted.
  input = PipeInput(ToBytes("not empty"));
  // 9 is the length of "not empty", so the header can announce the right size from the start.
  EXPECT_EQ(AddHandleToArchive(archive, u"s.gz", input, 9), ArchiveSuccess);
  CloseHandle(input);
  // An empty stream announced nothing and brought nothing.
  input = PipeInput({});
  EXPECT_EQ(AddStreamToArchive(archive, u"e.gz", input), ArchiveSuccess);
  CloseHandle(input);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  std::vector<ItemRecords> items = ParseArchive(pipe.Finish());
  // Three adds leave two entries: the refused item must not appear in the central directory, and
  // the writer must go on working after the refusal.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].name, "s.gz");
  EXPECT_EQ(items[0].centralUncompressed, 9u);
  EXPECT_EQ(items[1].name, "e.gz");
}

TEST_F(WriterLayout, StreamInputOnASeekableOutputIsRewritten) {
  ArchiveHandle archive = CreateArchiveFile(u"\\out.zip", nullptr);
  HANDLE input = PipeInput(TextBytes(3000));
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(AddStreamToArchive(archive, u"stream.txt", input), ArchiveSuccess);
  CloseHandle(input);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  std::vector<ItemRecords> items = ParseArchive(ReadHostFile("\\out.zip"));
  ASSERT_EQ(items.size(), 1u);
  // Flag 8 is absent although the input cannot seek: whether a descriptor is needed depends on the
  // output. Here the writer can go back and put the size and CRC into the local header.
  EXPECT_EQ(items[0].localFlags, 2);
  EXPECT_EQ(items[0].localUncompressed, 3000u);
  EXPECT_EQ(items[0].localCrc, items[0].centralCrc);
  // A stream's attributes: a regular file and nothing more.
  EXPECT_EQ(items[0].externalAttributes, 0x80000000u);
}

TEST_F(WriterLayout, ArchiveInsideAFileKeepsOffsetsFromItsStart) {
  WriteHostFile("\\mixed.bin", Bytes(1000, 0xAA));
  // The handle also needs read access because the reader uses it later. OPEN_EXISTING keeps the
  // 1000 bytes already in the file.
  HANDLE file = CreateFileW(u"\\mixed.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // The archive begins wherever the handle's position is, here at byte 1000.
  SetFilePointer(file, 0, nullptr, FILE_END);
  ArchiveHandle archive = CreateArchiveOnHandle(file, nullptr);
  ASSERT_NE(archive, nullptr);
  Bytes text = TextBytes(4000);
  EXPECT_EQ(AddMemoryToArchive(archive, u"one.txt", text.data(), 4000), ArchiveSuccess);
  EXPECT_EQ(AddMemoryToArchive(archive, u"two.txt", text.data(), 100), ArchiveSuccess);
  EXPECT_EQ(CloseArchiveWriter(archive), ArchiveSuccess);
  Bytes bytes = ReadHostFile("\\mixed.bin");
  // Cutting off the first 1000 bytes makes the stored offsets match positions in the vector, as
  // ParseArchive needs.
  Bytes archivePart(bytes.begin() + 1000, bytes.end());
  std::vector<ItemRecords> items = ParseArchive(archivePart);
  ASSERT_EQ(items.size(), 2u);
  // The offset is 0 and not 1000, so it counts from the start of the archive and not of the file.
  // ParseArchive has also checked that the second item's offset leads to a local header.
  EXPECT_EQ(items[0].localOffset, 0u);
  EXPECT_EQ(items[0].localFlags, 2);  // the header was rewritten in place

  // The reader, opened at the same position, finds both items.
  SetFilePointer(file, 1000, nullptr, FILE_BEGIN);
  // The handle is still open after the writer's close, but its position has to be set back to 1000
  // first, because the reader takes the current position as the start of the archive.
  ArchiveHandle reader = OpenArchiveHandle(file, nullptr);
  ASSERT_NE(reader, nullptr);
  ArchiveResult result;
  EXPECT_EQ(ExtractWhole(reader, 0, &result), text);
  EXPECT_EQ(result, ArchiveSuccess);
  CloseArchiveReader(reader);
  CloseHandle(file);
}

}  // namespace
}  // namespace zip_test
